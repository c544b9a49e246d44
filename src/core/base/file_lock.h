#pragma once
// FileLock: an exclusive lock on a small lock file kept beside a file that several processes
// may change (two imports at once both rewrite the library). The kernel releases the lock when
// the descriptor closes, so a process that crashes leaves no stale lock; the lock file itself
// stays, empty, and is reused.

#include <filesystem>
#include <string>

namespace tavlon {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates lockPath when missing and waits until this process holds it alone. False, with
    // the reason in error, when the lock file cannot be opened (a folder that cannot be
    // written, something other than a file at that name).
    [[nodiscard]] bool Lock(const std::filesystem::path& lockPath, std::string* error = nullptr);
    void Unlock();
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The lock file that guards path: the same name with ".lock" appended.
std::filesystem::path LockPathFor(const std::filesystem::path& path);

} // namespace tavlon
