/*
 * Turns an ELS search view's words, options and font face name into the bytes of a saved-words
 * file and back, and saves or loads such a file on disk. EncodeSavedWords writes a version, the
 * face name, the options, a word count and then each word. ParseSavedWords reads the same fields
 * in the same order, so WriteOptions and ReadOptions must always change together. Loading reads at
 * most kMaxSavedWordsBytes of a regular file and passes them to ParseSavedWords, which changes its
 * outputs only when every field was read.
 */
#include "els/saved_words.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tavlon {

namespace {

// A saved search holds at most a few dozen words; reading stops here, so a huge file chosen by
// mistake cannot make the program allocate its size.
constexpr std::size_t kMaxSavedWordsBytes = 16u << 20;

// The options in the order the file keeps them.
void WriteOptions(ByteWriter& out, const SearchOptions& o) {
    // The fields follow the file's order, not the struct's (maxWidth comes before maxHeight here),
    // and ReadOptions must read exactly this sequence.
    out.WriteI32(o.negativeSkips);
    out.WriteI32(o.maxWidth);
    out.WriteI32(o.maxHeight);
    out.WriteU32(o.rangeStart);
    out.WriteU32(o.rangeEnd);
    out.WriteI32(o.minSkipOnly);
    out.WriteI32(o.rangeIndex);
    out.WriteI32(o.minSkipChoice);
    out.WriteI32(o.entireRangeOnly);
    out.WriteI32(o.reverseForDisplay);
}

bool ReadOptions(ByteReader& in, SearchOptions& o) {
    // The chain stops at the first field the bytes cannot supply, but fields read before that are
    // already in o. This is why ParseSavedWords passes a copy.
    return in.ReadI32(o.negativeSkips) && in.ReadI32(o.maxWidth) && in.ReadI32(o.maxHeight) &&
           in.ReadU32(o.rangeStart) && in.ReadU32(o.rangeEnd) && in.ReadI32(o.minSkipOnly) &&
           in.ReadI32(o.rangeIndex) && in.ReadI32(o.minSkipChoice) &&
           in.ReadI32(o.entireRangeOnly) && in.ReadI32(o.reverseForDisplay);
}

bool ReadWord(ByteReader& in, SearchWord& w) {
    // The fields are read into locals of the file's widths and copied to the word's fields only
    // when all four reads succeed.
    std::int32_t firstSkip, lastSkip;
    std::uint32_t colour;
    if (!in.ReadString(w.word) || !in.ReadI32(firstSkip) || !in.ReadI32(lastSkip) ||
        !in.ReadU32(colour))
        return false;
    w.firstSkip = firstSkip;
    w.lastSkip = lastSkip;
    w.colour = colour;
    return true;
}

} // namespace

// The trailing return covers a status value that none of the cases names.
std::string_view SavedWordsMessage(SavedWordsStatus status) {
    switch (status) {
    case SavedWordsStatus::Ok:
        return "";
    case SavedWordsStatus::InvalidFileName:
        return "Invalid File Name";
    case SavedWordsStatus::ProblemCreatingFile:
        return "Problem creating file.";
    case SavedWordsStatus::ProblemOpeningFile:
        return "Problem opening file";
    case SavedWordsStatus::UnknownFileFormat:
        return "Unknown file format";
    case SavedWordsStatus::ErrorReadingFile:
        return "Error reading file";
    case SavedWordsStatus::FontMismatch:
        return "The font in this saved ELS search file does not match the font required\n"
               "for the current ELS search. The search words were not loaded.";
    }
    return "";
}

std::optional<std::filesystem::path> SavedWordsPath(const std::filesystem::path& chosen) {
    const std::string name = chosen.filename().string();
    // rfind finds only the last dot of the file name. So "a.b.txt" keeps "a.b" as its stem, and
    // ".sav" alone has an empty stem and gives nothing.
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (stem.empty())
        return std::nullopt;
    return chosen.parent_path() / (stem + kSavedWordsExtension);
}

std::string EncodeSavedWords(const std::vector<SearchWord>& words, std::string_view faceName,
                             const SearchOptions& options) {
    ByteWriter out;
    // The version comes first, so ParseSavedWords can turn away a file of another format before
    // reading anything else.
    out.WriteI32(kSavedWordsVersion);
    out.WriteString(faceName);
    WriteOptions(out, options);
    out.WriteU32(static_cast<std::uint32_t>(words.size()));
    for (const SearchWord& w : words) {
        out.WriteString(w.word);
        out.WriteI32(w.firstSkip);
        out.WriteI32(w.lastSkip);
        out.WriteU32(w.colour);
    }
    return out.Take();
}

SavedWordsStatus ParseSavedWords(std::string_view bytes, std::string_view faceName,
                                 std::vector<SearchWord>& words, SearchOptions& options) {
    ByteReader in(bytes);
    std::int32_t version = 0;
    // A file too short to hold the version, including an empty one, counts as an unknown format
    // rather than as an error reading the file.
    if (!in.ReadI32(version) || version != kSavedWordsVersion)
        return SavedWordsStatus::UnknownFileFormat;
    std::uint32_t faceLength;
    if (!in.ReadU32(faceLength))
        return SavedWordsStatus::ErrorReadingFile;
    std::string face;
    if (!in.ReadBytes(faceLength, face)) // a length beyond the end is never allocated
        return SavedWordsStatus::ErrorReadingFile;
    // The face is compared before the options are read, so a file made with another font leaves
    // both words and options untouched.
    if (face != faceName)
        return SavedWordsStatus::FontMismatch;

    // Everything goes into copies first: a file that ends early changes nothing.
    SearchOptions read = options;
    std::uint32_t wordCount;
    if (!ReadOptions(in, read) || !in.ReadU32(wordCount))
        return SavedWordsStatus::ErrorReadingFile;
    std::vector<SearchWord> list;
    for (std::uint32_t i = 0; i < wordCount; ++i) { // each word needs 16 bytes or more
        SearchWord w;
        if (!ReadWord(in, w))
            return SavedWordsStatus::ErrorReadingFile;
        list.push_back(std::move(w));
    }
    read.cyclic = options.cyclic; // not saved: the loading view keeps its own
    // The outputs are replaced only here, after every read has succeeded.
    options = read;
    words = std::move(list);
    return SavedWordsStatus::Ok;
}

SavedWordsStatus SaveSearchWords(const std::filesystem::path& chosen,
                                 const std::vector<SearchWord>& words, std::string_view faceName,
                                 const SearchOptions& options, std::filesystem::path* savedAs) {
    const std::optional<std::filesystem::path> path = SavedWordsPath(chosen);
    if (!path)
        return SavedWordsStatus::InvalidFileName;
    // The bytes are fully encoded before the write, and savedAs is left as it was when the write
    // fails.
    if (!WriteUserFile(*path, EncodeSavedWords(words, faceName, options)))
        return SavedWordsStatus::ProblemCreatingFile;
    if (savedAs)
        *savedAs = *path;
    return SavedWordsStatus::Ok;
}

SavedWordsStatus LoadSearchWords(const std::filesystem::path& path, std::string_view faceName,
                                 std::vector<SearchWord>& words, SearchOptions& options) {
    // Only a regular file: a folder cannot be read and a pipe would block the window.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return SavedWordsStatus::ProblemOpeningFile;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return SavedWordsStatus::ProblemOpeningFile;
    // When the size cannot be read, ec is set and the buffer is empty, so the parse reports an
    // unknown format. A file larger than the limit is cut to kMaxSavedWordsBytes. The parse then
    // either finds the cut file complete and ignores the rest, or reports an error reading it.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::string bytes(
        ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxSavedWordsBytes)),
        '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount is the number of bytes actually read, so a file that shrank after file_size was taken
    // is parsed at the length really read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseSavedWords(bytes, faceName, words, options);
}

} // namespace tavlon
