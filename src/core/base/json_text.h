#pragma once
// Strings as JSON string literals.

#include <string>
#include <string_view>

namespace tavlon {

// Appends text as a quoted JSON string: quotes and backslashes escaped, control characters as
// \uXXXX (\n, \r and \t by their short names). Other bytes, UTF-8 included, stay as they are.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace tavlon
