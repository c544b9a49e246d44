#include "els/min_skip_cache.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "base/file_lock.h"

#include <algorithm>
#include <limits>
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

// One record as it lies in the file; the strings point into the file's bytes.
struct RecordView {
    std::string_view word;
    std::uint16_t flags = 0;
    std::int32_t skip = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::string_view fileId;
};

class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Position() const { return pos_; }

    bool U32(std::uint32_t& value) {
        if (bytes_.size() - pos_ < 4)
            return false;
        value = LoadU32LE(reinterpret_cast<const std::uint8_t*>(bytes_.data() + pos_));
        pos_ += 4;
        return true;
    }
    // A 32-bit length and that many bytes; false when they would run past the end.
    bool String(std::string_view& value) {
        std::uint32_t length;
        if (!U32(length) || bytes_.size() - pos_ < length)
            return false;
        value = bytes_.substr(pos_, length);
        pos_ += length;
        return true;
    }
    bool Record(bool hasFileId, RecordView& r) {
        std::uint32_t flags, skip, start, end;
        if (!String(r.word) || bytes_.size() - pos_ < 2)
            return false;
        flags = static_cast<std::uint8_t>(bytes_[pos_]) |
                static_cast<std::uint8_t>(bytes_[pos_ + 1]) << 8;
        pos_ += 2;
        if (!U32(skip) || !U32(start) || !U32(end))
            return false;
        r.flags = static_cast<std::uint16_t>(flags);
        r.skip = static_cast<std::int32_t>(skip);
        r.start = start;
        r.end = end;
        if (hasFileId)
            return String(r.fileId);
        r.fileId = "_"; // older files knew only the Hebrew text
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Calls visit for every whole record with a usable skip, in file order. Returns what stopped
// the reading before the end of the bytes, or "" when every byte belonged to a whole record.
// Nothing after a record that does not fit is read: its length fields cannot be trusted, so
// neither can the place where the next record would start.
template <class Visit> std::string ForEachRecord(std::string_view bytes, Visit&& visit) {
    if (bytes.empty())
        return {};
    RecordReader in(bytes);
    std::uint32_t version;
    if (!in.U32(version))
        return "the file is shorter than its version number";
    const bool hasFileId = static_cast<std::int32_t>(version) > 1;
    while (!in.AtEnd()) {
        const std::size_t at = in.Position();
        RecordView record;
        if (!in.Record(hasFileId, record))
            return "the record at byte " + std::to_string(at) + " does not fit in the file's " +
                   std::to_string(bytes.size()) + " bytes";
        // A skip below 1 would send the engine into a scan at skip 0 or a negative one.
        if (record.skip >= 1)
            visit(record);
    }
    return {};
}

bool IsNotFoundWord(std::string_view word, std::uint16_t flags) {
    return !word.empty() && word.back() == 'X' && !(flags & MinSkipRecord::kLiteralX);
}

} // namespace

void MinSkipTable::Reserve(std::size_t records, std::size_t textBytes) {
    entries_.reserve(records);
    text_.reserve(textBytes);
}

bool MinSkipTable::Append(const MinSkipRecord& r) {
    // A run of records of one text shares the bytes of its file id.
    const bool sameFileId = !entries_.empty() && FileId(entries_.back()) == r.fileId;
    const std::size_t added = r.word.size() + (sameFileId ? 0 : r.fileId.size());
    if (text_.size() + added > std::numeric_limits<std::uint32_t>::max())
        return false;
    Entry e;
    e.word = static_cast<std::uint32_t>(text_.size());
    e.wordLength = static_cast<std::uint32_t>(r.word.size());
    text_ += r.word;
    if (sameFileId) {
        e.fileId = entries_.back().fileId;
    } else {
        e.fileId = static_cast<std::uint32_t>(text_.size());
        text_ += r.fileId;
    }
    e.fileIdLength = static_cast<std::uint32_t>(r.fileId.size());
    e.start = r.start;
    e.end = r.end;
    e.skip = r.skip;
    e.flags = r.flags;
    entries_.push_back(e);
    return true;
}

bool MinSkipTable::SameKey(const Entry& e, const MinSkipRecord& key) const {
    using R = MinSkipRecord;
    return (e.flags & R::kKeyBits) == (key.flags & R::kKeyBits) && e.start == key.start &&
           e.end == key.end && FileId(e) == key.fileId;
}

// The not-found record of `word`?
bool MinSkipTable::IsNotFoundOf(const Entry& e, std::string_view word) const {
    const std::string_view own = Word(e);
    return own.size() == word.size() + 1 && IsNotFoundWord(own, e.flags) &&
           own.substr(0, word.size()) == word;
}

bool MinSkipTable::Store(const MinSkipRecord& record, bool& appended) {
    appended = false;
    // What is known about the word now replaces every "not found" of it, whatever its key.
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return IsNotFoundOf(e, record.word); });
    const bool removed = entries_.size() != before;

    const std::string reversed(record.word.rbegin(), record.word.rend());
    const bool notFound = record.IsNotFound();
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        const std::string_view word = Word(e);
        return SameKey(e, record) && IsNotFoundWord(word, e.flags) == notFound &&
               (word == record.word || word == reversed);
    });
    if (!known)
        appended = Append(record);
    return removed || appended;
}

MinSkipLookup MinSkipTable::Lookup(const MinSkipRecord& key) const {
    MinSkipLookup result;
    for (const Entry& e : entries_) {
        if (!SameKey(e, key))
            continue;
        if (IsNotFoundOf(e, key.word))
            return {true, e.skip, false};
        if (!result.found && !IsNotFoundWord(Word(e), e.flags) && Word(e) == key.word)
            result = {true, e.skip, true};
    }
    return result;
}

MinSkipRecord MinSkipTable::At(std::size_t i) const {
    const Entry& e = entries_[i];
    MinSkipRecord r;
    r.flags = e.flags;
    r.word = Word(e);
    r.skip = e.skip;
    r.start = e.start;
    r.end = e.end;
    r.fileId = FileId(e);
    return r;
}

std::string MinSkipTable::Encode() const {
    ByteWriter out;
    out.WriteI32(MinSkipCache::kVersion);
    for (const Entry& e : entries_) {
        out.WriteString(Word(e));
        out.WriteU8(static_cast<std::uint8_t>(e.flags));
        out.WriteU8(static_cast<std::uint8_t>(e.flags >> 8));
        out.WriteI32(e.skip);
        out.WriteU32(e.start);
        out.WriteU32(e.end);
        out.WriteString(FileId(e));
    }
    return out.Take();
}

std::size_t MinSkipTable::MemoryBytes() const {
    return entries_.capacity() * sizeof(Entry) + text_.capacity();
}

MinSkipFileContents ReadMinSkipBytes(std::string_view bytes) {
    // Counted first, so that the table is allocated once at its size.
    std::size_t records = 0, textBytes = 0;
    std::string_view lastFileId;
    MinSkipFileContents contents;
    contents.damage = ForEachRecord(bytes, [&](const RecordView& r) {
        ++records;
        textBytes += r.word.size();
        if (records == 1 || r.fileId != lastFileId)
            textBytes += r.fileId.size();
        lastFileId = r.fileId;
    });
    contents.table.Reserve(records, textBytes);
    MinSkipRecord record;
    ForEachRecord(bytes, [&](const RecordView& r) {
        record.word = r.word;
        record.flags = r.flags;
        record.skip = r.skip;
        record.start = r.start;
        record.end = r.end;
        record.fileId = r.fileId;
        contents.table.Append(record);
    });
    return contents;
}

std::vector<MinSkipRecord> ParseMinSkipFile(std::string_view bytes) {
    const MinSkipTable table = ReadMinSkipBytes(bytes).table;
    std::vector<MinSkipRecord> records;
    records.reserve(table.Size());
    for (std::size_t i = 0; i < table.Size(); ++i)
        records.push_back(table.At(i));
    return records;
}

std::string EncodeMinSkipFile(const std::vector<MinSkipRecord>& records) {
    MinSkipTable table;
    for (const MinSkipRecord& r : records)
        table.Append(r);
    return table.Encode();
}

namespace {

// ELS.dat as it is on disk now.
struct CacheFileState {
    bool read = false;   // a file was there and was read
    std::string problem; // why the file must not be rewritten, or ""
    MinSkipTable table;
};

CacheFileState ReadCacheFile(const std::filesystem::path& path) {
    CacheFileState state;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return state; // a first run: nothing to keep
    if (ec) {
        state.problem = "it cannot be read: " + ec.message();
        return state;
    }
    if (!std::filesystem::is_regular_file(status)) {
        // Never opened: a FIFO would wait for a writer that is not coming.
        state.problem = "it is not a file";
        return state;
    }
    std::string bytes, why;
    if (!ReadWholeFile(path, bytes, &why)) {
        state.problem = "it cannot be read (" + why + ")";
        return state;
    }
    state.read = true;
    MinSkipFileContents contents = ReadMinSkipBytes(bytes);
    if (!contents.damage.empty())
        state.problem = "it is damaged: " + contents.damage;
    state.table = std::move(contents.table);
    return state;
}

} // namespace

bool MinSkipCache::Load(const std::filesystem::path& path) {
    CacheFileState state = ReadCacheFile(path);
    std::lock_guard lock(mutex_);
    path_ = path;
    table_ = std::move(state.table);
    stored_.clear();
    return state.read;
}

MinSkipLookup MinSkipCache::Lookup(const MinSkipRecord& key) const {
    std::lock_guard lock(mutex_);
    return table_.Lookup(key);
}

bool MinSkipCache::Store(const MinSkipRecord& record) {
    if (record.skip < 1)
        return false;
    std::lock_guard lock(mutex_);
    bool appended = false;
    if (table_.Store(record, appended))
        stored_.push_back(record);
    return appended;
}

bool MinSkipCache::Save(std::string* error, bool* keptAsItWas) {
    std::lock_guard guard(mutex_);
    if (keptAsItWas)
        *keptAsItWas = false;
    // A search that learned nothing leaves the file as it is: its bytes, its inode, its time.
    if (stored_.empty())
        return true;
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (path_.empty())
        return fail("the cache was not loaded from a file");

    // Another process may have written the file since Load: read it again under the lock, so
    // that its records and this run's both end up in it.
    FileLock lock;
    std::string why;
    if (!lock.Lock(LockPathFor(path_), &why))
        return fail("it could not be locked: " + why);
    CacheFileState disk = ReadCacheFile(path_);
    if (!disk.problem.empty() && keptAsItWas)
        *keptAsItWas = true;
    if (!disk.problem.empty())
        return fail(path_.string() + ": " + disk.problem + "; it is left as it is, so that the " +
                    "records in it are not lost, and this run's " + std::to_string(stored_.size()) +
                    " new records are not kept");
    bool changed = false;
    for (const MinSkipRecord& record : stored_) {
        bool appended;
        changed |= disk.table.Store(record, appended);
    }
    // Written as a file the user named is: through a link to the file it points to, keeping
    // the file's permissions, so a cache the user keeps elsewhere stays where it is.
    if (changed && !WriteUserFile(path_, disk.table.Encode(), &why))
        return fail(why);
    table_ = std::move(disk.table);
    stored_.clear();
    return true;
}

bool MinSkipCache::Changed() const {
    std::lock_guard lock(mutex_);
    return !stored_.empty();
}

std::vector<MinSkipRecord> MinSkipCache::Records() const {
    std::lock_guard lock(mutex_);
    std::vector<MinSkipRecord> records;
    records.reserve(table_.Size());
    for (std::size_t i = 0; i < table_.Size(); ++i)
        records.push_back(table_.At(i));
    return records;
}

std::size_t MinSkipCache::Size() const {
    std::lock_guard lock(mutex_);
    return table_.Size();
}

std::size_t MinSkipCache::MemoryBytes() const {
    std::lock_guard lock(mutex_);
    return table_.MemoryBytes();
}

} // namespace tavlon
