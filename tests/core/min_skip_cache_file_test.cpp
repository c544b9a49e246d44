// ELS.dat on disk: what is there afterwards when the file is damaged, unusual, unchanged by a
// search, or written by two caches at once; and what a large one costs in memory.

#include "base/binary_io.h"
#include "els/min_skip_cache.h"

#include "support/bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tavlon {
namespace {

namespace fs = std::filesystem;
using Rec = MinSkipRecord;

Rec TorahKey(std::string word) {
    return Rec::Key(std::move(word), 1, 0, 0, 304849, "_");
}

const Rec kFirst = Rec::Found(TorahKey("AB"), 5);
const Rec kSecond = Rec::NotFound(TorahKey("CD"), 20000);
const Rec kThird = Rec::Found(Rec::Key("EF", 0, 0, 3, 9, "text"), 8);
const Rec kNew = Rec::Found(TorahKey("GH"), 12); // what a search learns

std::string Encode(const std::vector<Rec>& records) {
    return EncodeMinSkipFile(records);
}

// bytes with the 32-bit length field at offset replaced.
std::string WithLength(std::string bytes, std::size_t offset, std::uint32_t length) {
    std::uint8_t field[4];
    StoreU32LE(field, length);
    bytes.replace(offset, 4, reinterpret_cast<const char*>(field), 4);
    return bytes;
}

void WriteAt(const fs::path& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

TEST(MinSkipCacheFile, ADamagedOrUnusualFileIsLeftAsItIs) {
    // Each case: what stands at ELS.dat, the records a load keeps, and whether a search that
    // learned a record may write the file (and then what it holds) or must leave it alone.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::vector<Rec> loaded;
        bool written;
        std::vector<Rec> after; // when written: the records on disk afterwards
    };
    auto file = [](std::string bytes) {
        return [bytes](const fs::path& path) { WriteAt(path, bytes); };
    };
    const std::string whole = Encode({kFirst, kSecond, kThird});
    const std::size_t secondAt = Encode({kFirst}).size();
    ByteWriter version1;
    version1.WriteI32(1);
    version1.WriteString("AB");
    version1.WriteBytes(test::Bytes({3, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0xD1, 0xA6, 4, 0}));
    ByteWriter zeroSkip;
    zeroSkip.WriteBytes(Encode({kFirst, Rec::Found(TorahKey("ZZ"), 0)}));
    const Case cases[] = {
        {"bad length in the first record, whole ones after",
         file(WithLength(whole, 4, 0xFFFFFFF0u)),
         {},
         false,
         {}},
        {"first length one too long", file(WithLength(whole, 4, 3)), {}, false, {}},
        {"bad length in the second record",
         file(WithLength(whole, secondAt, 0x7FFFFFFF)),
         {kFirst},
         false,
         {}},
        {"cut in the last record",
         file(whole.substr(0, whole.size() - 1)),
         {kFirst, kSecond},
         false,
         {}},
        {"cut in the version", file(whole.substr(0, 3)), {}, false, {}},
        {"empty", file(""), {}, true, {kNew}},
        {"whole", file(whole), {kFirst, kSecond, kThird}, true, {kFirst, kSecond, kThird, kNew}},
        {"version 1",
         file(version1.Data()),
         {Rec::Found(Rec::Key("AB", 1, 0, 0, 304849, "_"), 5)},
         true,
         {Rec::Found(Rec::Key("AB", 1, 0, 0, 304849, "_"), 5), kNew}},
        {"a record with skip 0 proves nothing",
         file(zeroSkip.Data()),
         {kFirst},
         true,
         {kFirst, kNew}},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, {}, false, {}},
        {"a FIFO (never opened)",
         [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         {},
         false,
         {}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path path = dir / kMinSkipCacheFile;
        c.make(path);
        const fs::file_type typeBefore = fs::symlink_status(path).type();
        const std::string before = fs::is_regular_file(path) ? test::ReadFileBytes(path) : "";

        MinSkipCache cache;
        static_cast<void>(cache.Load(path));
        EXPECT_EQ(cache.Records(), c.loaded) << c.what;
        ASSERT_TRUE(cache.Store(kNew)) << c.what;
        std::string error;
        EXPECT_EQ(cache.Save(&error), c.written) << c.what << ": " << error;
        EXPECT_EQ(fs::symlink_status(path).type(), typeBefore) << c.what;
        if (c.written) {
            EXPECT_EQ(test::ReadFileBytes(path), Encode(c.after)) << c.what;
        } else {
            EXPECT_NE(error.find(path.string()), std::string::npos) << c.what << ": " << error;
            if (typeBefore == fs::file_type::regular) {
                EXPECT_EQ(test::ReadFileBytes(path), before) << c.what;
            }
        }
    }
}

struct FileStamp {
    ino_t inode;
    timespec modified;
    mode_t mode;
};

FileStamp StampOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim, st.st_mode};
}

void ExpectSameStamp(const FileStamp& a, const FileStamp& b, const char* what) {
    EXPECT_EQ(a.inode, b.inode) << what;
    EXPECT_EQ(a.modified.tv_sec, b.modified.tv_sec) << what;
    EXPECT_EQ(a.modified.tv_nsec, b.modified.tv_nsec) << what;
    EXPECT_EQ(a.mode, b.mode) << what;
}

TEST(MinSkipCacheFile, ASearchThatLearnsNothingWritesNothing) {
    const std::string bytes = Encode({kFirst, kSecond});
    struct Case {
        const char* what;
        bool link;
        fs::perms perms;
    };
    const Case cases[] = {
        {"a file", false, fs::perms::owner_read | fs::perms::owner_write},
        {"a read-only file", false, fs::perms::owner_read | fs::perms::group_read},
        {"a link to the cache kept elsewhere", true,
         fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        test::TempDir dir, elsewhere;
        const fs::path target = elsewhere.Write("cache.dat", bytes);
        fs::path path = dir / kMinSkipCacheFile;
        if (c.link)
            fs::create_symlink(target, path);
        else
            path = dir.Write(kMinSkipCacheFile, bytes);
        fs::permissions(target, c.perms);
        const FileStamp linkBefore = StampOf(path), fileBefore = StampOf(target);

        MinSkipCache cache;
        ASSERT_TRUE(cache.Load(path)) << c.what;
        // What the search learned is known already: the same answer, or the word reversed.
        EXPECT_FALSE(cache.Store(kFirst)) << c.what;
        EXPECT_FALSE(cache.Store(Rec::Found(TorahKey("BA"), 9))) << c.what;
        EXPECT_EQ(cache.Lookup(TorahKey("CD")).skip, 20000) << c.what;
        EXPECT_FALSE(cache.Changed()) << c.what;
        std::string error;
        EXPECT_TRUE(cache.Save(&error)) << c.what << ": " << error;

        ExpectSameStamp(StampOf(path), linkBefore, c.what);
        ExpectSameStamp(StampOf(target), fileBefore, c.what);
        EXPECT_EQ(test::ReadFileBytes(target), bytes) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "ELS.dat.lock"))) << c.what;
    }
}

TEST(MinSkipCacheFile, ALinkStaysALinkWhenTheCacheIsWritten) {
    test::TempDir dir, elsewhere;
    const fs::path target = elsewhere.Write("cache.dat", Encode({kFirst}));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path path = dir / kMinSkipCacheFile;
    fs::create_symlink(target, path);

    MinSkipCache cache;
    ASSERT_TRUE(cache.Load(path));
    ASSERT_TRUE(cache.Store(kNew));
    EXPECT_TRUE(cache.Changed());
    std::string error;
    ASSERT_TRUE(cache.Save(&error)) << error;
    EXPECT_FALSE(cache.Changed());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_EQ(test::ReadFileBytes(target), Encode({kFirst, kNew}));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(MinSkipCacheFile, TwoCachesSavingTheSameFileKeepBothRecords) {
    // Two programs load the same file, each learns its own records, and they save one after
    // the other: the second reads what the first wrote and adds to it.
    test::TempDir dir;
    const fs::path path = dir.Write(kMinSkipCacheFile, Encode({kFirst, kSecond}));
    MinSkipCache a, b;
    ASSERT_TRUE(a.Load(path));
    ASSERT_TRUE(b.Load(path));
    ASSERT_TRUE(a.Store(kThird));
    ASSERT_TRUE(b.Store(kNew));
    // b also finds the word that a file said was not found: that record goes.
    ASSERT_TRUE(b.Store(Rec::Found(TorahKey("CD"), 300)));
    std::string error;
    ASSERT_TRUE(a.Save(&error)) << error;
    ASSERT_TRUE(b.Save(&error)) << error;
    EXPECT_EQ(test::ReadFileBytes(path),
              Encode({kFirst, kThird, kNew, Rec::Found(TorahKey("CD"), 300)}));
    // The saved cache now answers with the other program's records as well.
    EXPECT_EQ(b.Lookup(Rec::Key("EF", 0, 0, 3, 9, "text")).skip, 8);

    // Both learned the same answer: the second save finds it there and writes nothing.
    const Rec same = Rec::Found(TorahKey("IJ"), 4);
    MinSkipCache c, d;
    ASSERT_TRUE(c.Load(path));
    ASSERT_TRUE(d.Load(path));
    ASSERT_TRUE(c.Store(same));
    ASSERT_TRUE(d.Store(same));
    ASSERT_TRUE(c.Save(&error)) << error;
    const FileStamp written = StampOf(path);
    ASSERT_TRUE(d.Save(&error)) << error;
    ExpectSameStamp(StampOf(path), written, "the same record twice");
}

TEST(MinSkipCacheFile, MemoryFollowsTheFileSize) {
    // Many records of short words, as a cache grows over years of searches: held in memory in
    // about the size of the file, with no allocation per record.
    std::vector<Rec> records;
    for (int i = 0; i < 20000; ++i) {
        const std::string word = {char('A' + i % 26), char('A' + i / 26 % 26), char('A' + i / 676)};
        records.push_back(i % 3 ? Rec::Found(TorahKey(word), i + 1)
                                : Rec::Found(Rec::Key(word, 0, 1, 7, 0, "imp0001"), i + 1));
    }
    const std::string bytes = Encode(records);
    test::TempDir dir;
    MinSkipCache cache;
    ASSERT_TRUE(cache.Load(dir.Write(kMinSkipCacheFile, bytes)));
    ASSERT_EQ(cache.Size(), records.size());
    EXPECT_LE(cache.MemoryBytes(), bytes.size() * 3 / 2);
    EXPECT_LE(cache.MemoryBytes() / cache.Size(), 40u);
    EXPECT_EQ(cache.Lookup(TorahKey("BAA")).skip, 2);
    EXPECT_EQ(cache.Lookup(Rec::Key("AAA", 0, 1, 7, 0, "imp0001")).skip, 1);
}

} // namespace
} // namespace tavlon
