#include "base/atomic_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace tavlon {

namespace {

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(stamp % 1000000007ULL) + "-" +
            std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return temp;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path.string() + ": " + why;
        return false;
    };
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = TemporaryNameBeside(path, attempt);
        file = std::fopen(temp.c_str(), "wbx"); // exclusive: never reuse someone else's file
    }
    if (!file)
        return fail("cannot create a temporary file in its folder");
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        std::filesystem::remove(temp, ec);
        return fail("write error");
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail(ec.message());
    }
    return true;
}

} // namespace tavlon
