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

class MinSkipCache {
public:
    static constexpr std::int32_t kVersion = 2;

    // Reads the cache from path and remembers path for Save. A missing or unreadable file
    // gives an empty cache; a damaged one keeps every whole record before the damage. Returns
    // whether the file was read.
    [[nodiscard]] bool Load(const std::filesystem::path& path);

    // Thread-safe: the workers of running searches call Lookup and Store.
    MinSkipLookup Lookup(const MinSkipRecord& key) const;
    // Removes the not-found records of the record's word (any key), then appends the record
    // unless an equivalent one (same key, same or reversed word) is already kept. Returns
    // whether it was appended. A record with a skip below 1 proves nothing and is ignored.
    bool Store(const MinSkipRecord& record);

    // Writes the cache back to the loaded path (called at exit). An empty cache leaves the
    // file untouched, and so does a file that exists but could not be read at Load, so that
    // its records are not lost. Returns false, with a reason in error, when writing failed.
    bool Save(std::string* error = nullptr) const;

    std::vector<MinSkipRecord> Records() const;
    std::size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    std::vector<MinSkipRecord> records_;
    bool keepFile_ = false;
};

// The file's contents: every whole record up to the end or the first damaged one.
std::vector<MinSkipRecord> ParseMinSkipFile(std::string_view bytes);
// The file as written: version 2, the records in order.
std::string EncodeMinSkipFile(const std::vector<MinSkipRecord>& records);

} // namespace tavlon
