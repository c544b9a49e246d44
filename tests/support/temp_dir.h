#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends, and small helpers to put fixture files there.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavlon::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes bytes to a file in the folder and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// The folder holding the corpus built by set-up (TAVLON_TEST_CORPUS), or empty when the
// tests run outside ctest.
std::filesystem::path CorpusDir();

} // namespace tavlon::test
