#pragma once
// Strings as JSON string literals, and JSON objects built a field at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// Appends text as a quoted JSON string: quotes and backslashes escaped, control characters as
// \uXXXX (\n, \r and \t by their short names). Other bytes, UTF-8 included, stay as they are.
void AppendJsonString(std::string& out, std::string_view text);

// A JSON object whose fields keep the order they were added in: {"book": "Genesis",
// "chapter": 1}. Text is UTF-8 and written as it is (AppendJsonString).
class JsonObject {
public:
    JsonObject& Text(std::string_view key, std::string_view value);
    JsonObject& Number(std::string_view key, std::int64_t value);
    JsonObject& Null(std::string_view key);
    JsonObject& Object(std::string_view key, const JsonObject& value);
    JsonObject& Objects(std::string_view key, const std::vector<JsonObject>& values);
    JsonObject& Texts(std::string_view key, const std::vector<std::string>& values);

    // The object, from its opening brace to its closing one.
    std::string Str() const { return "{" + fields_ + "}"; }

private:
    std::string& Key(std::string_view key);
    std::string fields_;
};

} // namespace tavlon
