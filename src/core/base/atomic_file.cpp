#include "base/atomic_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace tavlon {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinkHops = 40;

fs::path TemporaryNameBeside(const fs::path& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    fs::path temp = path;
    temp += ".tmp" + std::to_string(stamp % 1000000007ULL) + "-" +
            std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return temp;
}

// The atomic write; keep, when given, becomes the new file's permissions, so replacing a file
// the user made does not change who may read it.
bool WriteThroughTemporary(const fs::path& path, std::string_view data,
                           std::optional<fs::perms> keep, std::string& why) {
    fs::path temp;
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = TemporaryNameBeside(path, attempt);
        file = std::fopen(temp.c_str(), "wbx"); // exclusive: never reuse someone else's file
    }
    if (!file) {
        why = "cannot create a temporary file in its folder";
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // On the disk before the rename, so a crash leaves the old contents or the new, whole.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        fs::remove(temp, ec);
        why = std::string("write error: ") + std::strerror(writeErrno ? writeErrno : errno);
        return false;
    }
    if (keep)
        fs::permissions(temp, *keep & fs::perms::all, ec); // best effort: the data matters more
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        why = ec.message();
        return false;
    }
    return true;
}

// Writes into what path opens as (a device or a FIFO), without creating or replacing it.
bool WriteInPlace(const fs::path& path, std::string_view data, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const bool flushed = std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        why = std::string("write error: ") + std::strerror(writeErrno ? writeErrno : errno);
        return false;
    }
    return true;
}

// Asks the kernel to open path for writing through any links, creating the file when it does
// not exist: it refuses a file the user may not write, and a link it will not follow.
bool KernelLetsUsWrite(const fs::path& path, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

// Why something that is neither a file, a device one writes to, nor a FIFO is refused.
const char* RefusalFor(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "it is a folder, not a file";
    case fs::file_type::block:
        return "it is a block device, not a file";
    case fs::file_type::socket:
        return "it is a socket, not a file";
    default:
        return "it is not a file";
    }
}

} // namespace

bool WriteUserFile(const fs::path& path, std::string_view data, std::string* error) {
    fs::path target = path;
    std::string why;
    auto fail = [&]() {
        if (error) {
            *error = path.string();
            if (target != path)
                *error += " (a link to " + target.string() + ")";
            *error += ": " + why;
        }
        return false;
    };

    std::error_code ec;
    fs::file_status status = fs::symlink_status(target, ec);
    for (int hops = 0; fs::is_symlink(status); ++hops) {
        if (hops == kMaxLinkHops) {
            why = "too many levels of symbolic links";
            return fail();
        }
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            why = ec.message();
            return fail();
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
        status = fs::symlink_status(target, ec);
    }

    switch (status.type()) {
    case fs::file_type::not_found:
        if (target == path)
            break;
        // A link to nothing: the file it names is created through the link, then written
        // whole; a failure removes what was created, so the link points at nothing again.
        if (!KernelLetsUsWrite(path, why))
            return fail();
        if (!WriteThroughTemporary(target, data, std::nullopt, why)) {
            fs::remove(target, ec);
            return fail();
        }
        return true;
    case fs::file_type::regular:
        if (!KernelLetsUsWrite(path, why))
            return fail();
        if (!WriteThroughTemporary(target, data, status.permissions(), why))
            return fail();
        return true;
    case fs::file_type::character:
    case fs::file_type::fifo:
        if (!WriteInPlace(path, data, why))
            return fail();
        return true;
    case fs::file_type::none:
        why = ec ? ec.message() : "cannot be examined";
        return fail();
    default:
        why = RefusalFor(status.type());
        return fail();
    }
    if (!WriteThroughTemporary(target, data, std::nullopt, why))
        return fail();
    return true;
}

} // namespace tavlon
