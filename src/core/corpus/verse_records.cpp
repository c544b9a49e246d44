#include "corpus/verse_records.h"

#include "base/binary_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace tavlon {

namespace {

// A verse index is about 160 KB; anything past this is not one.
constexpr std::uintmax_t kMaxIndexBytes = 64u << 20;

// What tells one state of a file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit FileIdentity(const struct stat& s)
        : device(s.st_dev), inode(s.st_ino), size(s.st_size), modified(s.st_mtim),
          changed(s.st_ctim) {}
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool Fail(const std::filesystem::path& path, const std::string& why, std::string* error) {
    if (error)
        *error = path.string() + ": " + why;
    return false;
}

// Reads the whole index at path into bytes with one read, and says which state of the file
// was read: the identity is taken from the open file, so it is the one whose bytes these are.
bool ReadIndexBytes(const std::filesystem::path& path, std::string& bytes, struct stat& status,
                    std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Fail(path, std::strerror(errno), error);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &status) != 0)
        return Fail(path, std::strerror(errno), error);
    if (!S_ISREG(status.st_mode))
        return Fail(path, "not a regular file", error);
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxIndexBytes)
        return Fail(path, "file too large", error);
    std::string data(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(path, n < 0 ? std::strerror(errno) : "read error", error);
        got += static_cast<std::size_t>(n);
    }
    bytes = std::move(data);
    return true;
}

bool WholeRecords(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    if (bytes.size() % kVerseRecordSize == 0)
        return true;
    if (error)
        *error = path.string() + ": not a whole number of 7-byte records";
    return false;
}

} // namespace

std::vector<VerseRecord> DecodeVerseRecords(const std::string& bytes) {
    std::vector<VerseRecord> out(bytes.size() / kVerseRecordSize);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (VerseRecord& r : out) {
        r.end = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                std::uint32_t(p[3]) << 24;
        r.book = p[4];
        r.chapter = p[5];
        r.verse = p[6];
        p += kVerseRecordSize;
    }
    return out;
}

bool ReadVerseRecords(const std::filesystem::path& path, std::vector<VerseRecord>& records,
                      std::string* error) {
    std::string bytes;
    struct stat status {};
    if (!ReadIndexBytes(path, bytes, status, error) || !WholeRecords(path, bytes, error))
        return false;
    records = DecodeVerseRecords(bytes);
    return true;
}

std::shared_ptr<const std::vector<VerseRecord>>
SharedVerseRecords(const std::filesystem::path& path, std::string* error) {
    struct Entry {
        std::filesystem::path path;
        FileIdentity identity;
        std::shared_ptr<const std::vector<VerseRecord>> records;
    };
    // The corpus has two indexes; a program that checks several folders (the tests) keeps
    // only the last few.
    static std::mutex mutex;
    static std::vector<Entry> entries;
    constexpr std::size_t kKept = 4;
    constexpr time_t kSettledSeconds = 2;

    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) {
        Fail(path, std::strerror(errno), error);
        return nullptr;
    }
    std::lock_guard lock(mutex);
    for (const Entry& e : entries)
        if (e.path == path && e.identity == FileIdentity(now))
            return e.records;
    std::string bytes;
    struct stat read {};
    if (!ReadIndexBytes(path, bytes, read, error) || !WholeRecords(path, bytes, error))
        return nullptr;
    auto records = std::make_shared<const std::vector<VerseRecord>>(DecodeVerseRecords(bytes));
    std::erase_if(entries, [&](const Entry& e) { return e.path == path; });
    // A file's times move in steps of a clock tick, so a file written in the tick it was read
    // in could be rewritten unseen: only a file that had not changed for a while is kept (as
    // git treats its "racy" entries). The corpus was written long before any run reads it.
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    if (clock.tv_sec - read.st_mtim.tv_sec < kSettledSeconds)
        return records;
    if (entries.size() >= kKept)
        entries.erase(entries.begin());
    entries.push_back({path, FileIdentity(read), records});
    return records;
}

std::string EncodeVerseRecords(const std::vector<VerseRecord>& records) {
    ByteWriter w;
    for (const VerseRecord& r : records) {
        w.WriteU32(r.end);
        w.WriteU8(r.book);
        w.WriteU8(r.chapter);
        w.WriteU8(r.verse);
    }
    return w.Take();
}

} // namespace tavlon
