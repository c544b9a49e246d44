#pragma once
// Files the program rewrites are written to a temporary file in the same folder and renamed
// over the old one: a failure at any point leaves the old file as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavlon {

// Writes data to path atomically. On failure returns false, removes the temporary file,
// leaves any existing file at path untouched and, when error is given, says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error = nullptr);

} // namespace tavlon
