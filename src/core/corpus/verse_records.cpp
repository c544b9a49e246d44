#include "corpus/verse_records.h"

#include "base/binary_io.h"

namespace tavlon {

bool ReadVerseRecords(const std::filesystem::path& path, std::vector<VerseRecord>& records,
                      std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error, 64u << 20))
        return false;
    if (bytes.size() % 7 != 0) {
        if (error)
            *error = path.string() + ": not a whole number of 7-byte records";
        return false;
    }
    std::vector<VerseRecord> out(bytes.size() / 7);
    ByteReader reader(bytes);
    for (VerseRecord& r : out) {
        reader.ReadU32(r.end);
        reader.ReadU8(r.book);
        reader.ReadU8(r.chapter);
        reader.ReadU8(r.verse);
    }
    records = std::move(out);
    return true;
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
