#include "els/min_skip_cache.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"

#include <algorithm>
#include <system_error>

namespace tavlon {

std::uint16_t MinSkipRecord::Flags(int negativeSkips, int cyclic) {
    std::uint16_t flags = kAlwaysSet;
    if (negativeSkips)
        flags |= kNegativeSkips;
    if (cyclic)
        flags |= kCyclic;
    return flags;
}

MinSkipRecord MinSkipRecord::Key(std::string word, int negativeSkips, int cyclic,
                                 std::uint32_t start, std::uint32_t end, std::string fileId) {
    MinSkipRecord key;
    key.flags = Flags(negativeSkips, cyclic);
    key.word = std::move(word);
    key.start = start;
    key.end = end;
    key.fileId = std::move(fileId);
    return key;
}

MinSkipRecord MinSkipRecord::Found(const MinSkipRecord& key, std::int32_t skip) {
    MinSkipRecord record = key;
    record.flags = key.flags & kKeyBits;
    if (!record.word.empty() && record.word.back() == 'X')
        record.flags |= kLiteralX;
    record.skip = skip;
    return record;
}

MinSkipRecord MinSkipRecord::NotFound(const MinSkipRecord& key, std::int32_t lastSkip) {
    MinSkipRecord record = key;
    record.flags = key.flags & kKeyBits;
    record.word += 'X';
    record.skip = lastSkip;
    return record;
}

bool MinSkipRecord::IsNotFound() const {
    return !word.empty() && word.back() == 'X' && !(flags & kLiteralX);
}

bool MinSkipRecord::SameKey(const MinSkipRecord& other) const {
    return (flags & kKeyBits) == (other.flags & kKeyBits) && start == other.start &&
           end == other.end && fileId == other.fileId;
}

namespace {

// The not-found record of `word`?
bool IsNotFoundOf(const MinSkipRecord& record, std::string_view word) {
    return record.IsNotFound() && record.word.size() == word.size() + 1 &&
           std::string_view(record.word).substr(0, word.size()) == word;
}

// Reads one record; false (with the reader somewhere inside it) when the bytes end first.
bool ReadRecord(ByteReader& in, bool hasFileId, MinSkipRecord& record) {
    std::uint8_t flagBytes[2];
    std::int32_t skip, start, end;
    if (!in.ReadString(record.word) || !in.ReadBytes(2, flagBytes) || !in.ReadI32(skip) ||
        !in.ReadI32(start) || !in.ReadI32(end))
        return false;
    record.flags = static_cast<std::uint16_t>(flagBytes[0] | flagBytes[1] << 8);
    record.skip = skip;
    record.start = static_cast<std::uint32_t>(start);
    record.end = static_cast<std::uint32_t>(end);
    if (hasFileId)
        return in.ReadString(record.fileId);
    record.fileId.assign(1, '_'); // older files knew only the Hebrew text
    return true;
}

} // namespace

std::vector<MinSkipRecord> ParseMinSkipFile(std::string_view bytes) {
    std::vector<MinSkipRecord> records;
    ByteReader in(bytes);
    std::int32_t version;
    if (!in.ReadI32(version))
        return records;
    const bool hasFileId = version > 1;
    while (!in.AtEnd()) {
        MinSkipRecord record;
        if (!ReadRecord(in, hasFileId, record))
            break; // a damaged or cut-off record ends the file
        // A skip below 1 would send the engine into a scan at skip 0 or a negative one.
        if (record.skip >= 1)
            records.push_back(std::move(record));
    }
    return records;
}

std::string EncodeMinSkipFile(const std::vector<MinSkipRecord>& records) {
    ByteWriter out;
    out.WriteI32(MinSkipCache::kVersion);
    for (const MinSkipRecord& r : records) {
        out.WriteString(r.word);
        out.WriteU8(static_cast<std::uint8_t>(r.flags));
        out.WriteU8(static_cast<std::uint8_t>(r.flags >> 8));
        out.WriteI32(r.skip);
        out.WriteU32(r.start);
        out.WriteU32(r.end);
        out.WriteString(r.fileId);
    }
    return out.Take();
}

bool MinSkipCache::Load(const std::filesystem::path& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    std::string bytes;
    const bool read = exists && ReadWholeFile(path, bytes);
    std::vector<MinSkipRecord> records;
    if (read)
        records = ParseMinSkipFile(bytes);

    std::lock_guard lock(mutex_);
    path_ = path;
    records_ = std::move(records);
    // A file that is there but could not be read may still hold the records of earlier
    // runs: writing this run's few records over it would lose them.
    keepFile_ = !read && (exists || ec);
    return read;
}

MinSkipLookup MinSkipCache::Lookup(const MinSkipRecord& key) const {
    std::lock_guard lock(mutex_);
    MinSkipLookup result;
    for (const MinSkipRecord& r : records_) {
        if (!r.SameKey(key))
            continue;
        if (IsNotFoundOf(r, key.word))
            return {true, r.skip, false};
        if (!result.found && !r.IsNotFound() && r.word == key.word)
            result = {true, r.skip, true};
    }
    return result;
}

bool MinSkipCache::Store(const MinSkipRecord& record) {
    if (record.skip < 1)
        return false;
    std::lock_guard lock(mutex_);
    // What is known about the word now replaces every "not found" of it, whatever its key.
    std::erase_if(records_, [&](const MinSkipRecord& r) { return IsNotFoundOf(r, record.word); });

    const std::string reversed(record.word.rbegin(), record.word.rend());
    const bool notFound = record.IsNotFound();
    const bool known = std::any_of(records_.begin(), records_.end(), [&](const MinSkipRecord& r) {
        return r.SameKey(record) && r.IsNotFound() == notFound &&
               (r.word == record.word || r.word == reversed);
    });
    if (known)
        return false;
    records_.push_back(record);
    return true;
}

bool MinSkipCache::Save(std::string* error) const {
    std::lock_guard lock(mutex_);
    if (records_.empty())
        return true;
    if (path_.empty()) {
        if (error)
            *error = "the cache was not loaded from a file";
        return false;
    }
    if (keepFile_) {
        if (error)
            *error = path_.string() + ": could not be read at start; not replaced";
        return false;
    }
    return WriteFileAtomically(path_, EncodeMinSkipFile(records_), error);
}

std::vector<MinSkipRecord> MinSkipCache::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t MinSkipCache::Size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

} // namespace tavlon
