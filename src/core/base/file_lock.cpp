#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavlon {

bool FileLock::Lock(const std::filesystem::path& lockPath, std::string* error) {
    Unlock();
    auto fail = [&](int code) {
        if (error)
            *error = lockPath.string() + ": " + std::strerror(code);
        return false;
    };
    // O_NOFOLLOW: a link planted at the lock's name is not followed to some other file.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A FIFO or device at the lock's name would be opened but is no lock file.
        ::close(fd);
        return fail(EINVAL);
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    fd_ = fd;
    return true;
}

void FileLock::Unlock() {
    if (fd_ < 0)
        return;
    ::close(fd_); // closing the last descriptor releases the lock
    fd_ = -1;
}

std::filesystem::path LockPathFor(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    return lock;
}

} // namespace tavlon
