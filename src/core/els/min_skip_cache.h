#pragma once
// The minimum-skip cache, kept in ELS.dat beside the program: for each word and search key,
// the smallest skip at which a minimum-skip search found the word, or the skip up to which it
// found nothing, so that a later search of the same word need not scan those skips again.
// One cache serves the whole program; the ELS workers of several searches share it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr const char* kMinSkipCacheFile = "ELS.dat";

struct MinSkipRecord {
    // Key bits of flags; only these three take part in comparisons.
    static constexpr std::uint16_t kAlwaysSet = 0x01;
    static constexpr std::uint16_t kNegativeSkips = 0x02;
    static constexpr std::uint16_t kCyclic = 0x04;
    static constexpr std::uint16_t kKeyBits = 0x07;
    // A not-found record is its word followed by "X". An imported text may have "X" as a
    // letter, so a found record whose own word ends in "X" carries this bit; without it such
    // a record would read as "not found" for the word without the "X".
    static constexpr std::uint16_t kLiteralX = 0x08;

    std::uint16_t flags = kAlwaysSet;
    std::string word;
    std::int32_t skip = 0; // minimum skip, or for a not-found record the last skip searched
    std::uint32_t start = 0;
    std::uint32_t end = 0;    // as the search gave it: 0 = to the end of the text
    std::string fileId = "_"; // "_" for the Hebrew text

    static std::uint16_t Flags(int negativeSkips, int cyclic);
    // The key of a search for word (a record whose skip is not used).
    static MinSkipRecord Key(std::string word, int negativeSkips, int cyclic, std::uint32_t start,
                             std::uint32_t end, std::string fileId);
    // The record to store when the key's word was found with minimum skip `skip`.
    static MinSkipRecord Found(const MinSkipRecord& key, std::int32_t skip);
    // The record to store when the key's word had no occurrence up to skip `lastSkip`.
    static MinSkipRecord NotFound(const MinSkipRecord& key, std::int32_t lastSkip);

    bool IsNotFound() const;
    // Same three key bits, start, end and fileId; the word is not compared.
    bool SameKey(const MinSkipRecord& other) const;

    bool operator==(const MinSkipRecord&) const = default;
};

struct MinSkipLookup {
    bool found = false;
    std::int32_t skip = 0;
    bool exact = false; // false: a lower bound, no occurrence below skip
};

// The records as the cache holds them: one fixed-size entry per record and the words' and
// file ids' bytes side by side in one buffer, so that a cache of millions of records costs
// about the size of its file, with no allocation per record.
class MinSkipTable {
public:
    void Reserve(std::size_t records, std::size_t textBytes);
    // Appends the record as it is (false, with nothing changed, if the table is full).
    bool Append(const MinSkipRecord& record);
    // The cache's store: removes the not-found records of the record's word (any key), then
    // appends the record unless an equivalent one (same key, same or reversed word) is kept.
    // appended tells whether it was appended; the result whether the table changed at all.
    bool Store(const MinSkipRecord& record, bool& appended);
    MinSkipLookup Lookup(const MinSkipRecord& key) const;

    std::size_t Size() const { return entries_.size(); }
    MinSkipRecord At(std::size_t i) const;
    // The file as written: version 2, the records in order.
    std::string Encode() const;
    // The bytes the table holds on the heap.
    std::size_t MemoryBytes() const;

private:
    struct Entry {
        std::uint32_t word; // offset in text_
        std::uint32_t wordLength;
        std::uint32_t fileId; // offset in text_
        std::uint32_t fileIdLength;
        std::uint32_t start;
        std::uint32_t end;
        std::int32_t skip;
        std::uint16_t flags;
    };
    std::string_view Word(const Entry& e) const { return {text_.data() + e.word, e.wordLength}; }
    std::string_view FileId(const Entry& e) const {
        return {text_.data() + e.fileId, e.fileIdLength};
    }
    bool SameKey(const Entry& e, const MinSkipRecord& key) const;
    bool IsNotFoundOf(const Entry& e, std::string_view word) const;

    std::vector<Entry> entries_;
    std::string text_;
};

// What a read of ELS.dat found: the whole records up to the end, or up to the first record
// that could not be read (then damage says where and why).
struct MinSkipFileContents {
    MinSkipTable table;
    std::string damage; // empty when every byte belonged to a whole record
};
MinSkipFileContents ReadMinSkipBytes(std::string_view bytes);

class MinSkipCache {
public:
    static constexpr std::int32_t kVersion = 2;

    // Reads the cache from path and remembers path for Save. A missing or unreadable file
    // gives an empty cache; a damaged one keeps every whole record before the damage (what
    // follows it is not guessed at: a record read from the wrong place would send a search
    // to the wrong skip). Returns whether the file was read.
    [[nodiscard]] bool Load(const std::filesystem::path& path);

    // Thread-safe: the workers of running searches call Lookup and Store.
    MinSkipLookup Lookup(const MinSkipRecord& key) const;
    // Removes the not-found records of the record's word (any key), then appends the record
    // unless an equivalent one (same key, same or reversed word) is already kept. Returns
    // whether it was appended. A record with a skip below 1 proves nothing and is ignored.
    bool Store(const MinSkipRecord& record);

    // Writes what this run learned back to the loaded path (called at exit). Nothing is
    // written, and no lock taken, when no Store changed the cache. Otherwise, under a lock
    // beside the file, the file is read again as it is now (another process may have added
    // records since Load), this run's stores are applied to it, and it is rewritten when that
    // changed it; a link is followed and stays a link. A file that exists but cannot be read
    // whole (unreadable, not a file, damaged) is never rewritten, since its other records
    // would be lost: Save then returns false with the reason in error, as it does when
    // writing failed; keptAsItWas (when given) then says the file was left alone on purpose,
    // rather than a write that failed.
    bool Save(std::string* error = nullptr, bool* keptAsItWas = nullptr);

    // Whether a Store changed the cache since it was loaded or saved.
    bool Changed() const;
    std::vector<MinSkipRecord> Records() const;
    std::size_t Size() const;
    // The bytes the records take in memory.
    std::size_t MemoryBytes() const;

private:
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    MinSkipTable table_;
    std::vector<MinSkipRecord> stored_; // the stores that changed the table, replayed by Save
};

// The file's contents: every whole record up to the end or the first damaged one.
std::vector<MinSkipRecord> ParseMinSkipFile(std::string_view bytes);
// The file as written: version 2, the records in order.
std::string EncodeMinSkipFile(const std::vector<MinSkipRecord>& records);

} // namespace tavlon
