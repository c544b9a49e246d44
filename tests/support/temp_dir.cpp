/*
 * Creates a uniquely named folder under the system temporary directory for the object's lifetime
 * and removes it recursively on destruction. It also provides helpers to write and read whole
 * files and to locate the test corpus through an environment variable.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tavlon::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tavlon-test-" + std::to_string(rd()));
        // create_directory returns false when the name already exists, so a clash just tries
        // another random name. After 100 clashes in a row, construction throws.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails, and failures
    // are ignored.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const {
    const auto path = path_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write fixture " + path.string());
    return path;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened streams no bytes, so the result is an empty string rather than
    // an exception.
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path CorpusDir() {
    const char* dir = std::getenv("TAVLON_TEST_CORPUS");
    // When the variable is unset the result is an empty path, which callers test before using the
    // corpus.
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

} // namespace tavlon::test
