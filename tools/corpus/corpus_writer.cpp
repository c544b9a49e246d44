/*
 * Turns the Hebrew verses and their English words into two data strings and two index strings,
 * then writes them as four files. Each index gets one 7-byte record per verse holding that verse's
 * end offset in its data file. A verse's bytes therefore run from the previous record's end to its
 * own end. Assembly fills a local CorpusFiles and moves it into out only when every verse passed
 * its checks.
 */
#include "corpus_writer.h"

#include <cstdint>
#include <limits>
#include <system_error>

#include "base/atomic_file.h"
#include "base/binary_io.h"

namespace tavlon::corpus_tool {

namespace {

// Layout: a little-endian u32 end offset, then book+1, chapter and verse as single bytes. For
// example, Genesis 1:2 ending at offset 300 gives 2C 01 00 00 01 01 02.
void AppendRecord(std::string& index, std::size_t end, const VerseRef& ref) {
    std::uint8_t record[kIndexRecordSize];
    StoreU32LE(record, static_cast<std::uint32_t>(end));
    record[4] = static_cast<std::uint8_t>(ref.book + 1);
    record[5] = static_cast<std::uint8_t>(ref.chapter);
    record[6] = static_cast<std::uint8_t>(ref.verse);
    index.append(reinterpret_cast<const char*>(record), sizeof record);
}

} // namespace

// Empty words are skipped, and the high bit marks where a word starts. For example, {"In","the"}
// becomes C9 'n' F4 'h' 'e'.
std::string EncodeEnglish(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        out += static_cast<char>(static_cast<unsigned char>(word[0]) | 0x80);
        out.append(word, 1);
    }
    return out;
}

bool AssembleCorpus(const std::vector<HebrewVerse>& hebrew,
                    const std::vector<std::vector<std::string>>& english,
                    std::span<const BookInfo> books, CorpusFiles& out, std::string& error) {
    if (english.size() != hebrew.size()) {
        error = "internal error: English for " + std::to_string(english.size()) +
                " verses, Hebrew for " + std::to_string(hebrew.size());
        return false;
    }
    CorpusFiles files;
    for (std::size_t i = 0; i < hebrew.size(); ++i) {
        const VerseRef& ref = hebrew[i].ref;
        const std::string where = FormatRef(ref, books);
        // The book must stay below 255 because it is stored as book+1 in one byte. Chapter and
        // verse must fit in one byte as they are.
        if (ref.book < 0 || ref.book >= 255 || ref.chapter > 255 || ref.verse > 255) {
            error = where + ": reference does not fit the index";
            return false;
        }
        if (hebrew[i].letters.empty()) {
            error = "WLC " + where + " has no Hebrew letters";
            return false;
        }
        for (const std::string& word : english[i]) {
            for (const char c : word) {
                // Spaces and control bytes are refused as well as bytes above '~'. The encoding
                // has no separators, and bit 7 is reserved for the word-start mark.
                if (c <= ' ' || c > '~') {
                    error = "KJV text for " + where + " has a byte that is not printable ASCII";
                    return false;
                }
            }
        }
        const std::string bytes = EncodeEnglish(english[i]);
        if (bytes.empty()) {
            error = "WLC " + where + " has no English";
            return false;
        }
        files.tanachDat += hebrew[i].letters;
        files.bibleDat += bytes;
        // Checked after every append, so no stored end offset is ever cut down to 32 bits.
        if (files.tanachDat.size() > std::numeric_limits<std::uint32_t>::max() ||
            files.bibleDat.size() > std::numeric_limits<std::uint32_t>::max()) {
            error = "the text is too large for 32-bit offsets";
            return false;
        }
        AppendRecord(files.tanachIdx, files.tanachDat.size(), ref);
        AppendRecord(files.bibleIdx, files.bibleDat.size(), ref);
    }
    out = std::move(files);
    return true;
}

// Each file is written separately, so a failure stops at that file, and the files before it are
// already in place.
bool WriteCorpus(const std::filesystem::path& folder, const CorpusFiles& files,
                 std::string& error) {
    std::error_code ec;
    // An existing folder is not an error. The is_directory check catches a path that exists but is
    // not a folder.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = folder.string() + ": cannot create the output folder" +
                (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"Tanach.dat", &files.tanachDat},
        {"Tanach.idx", &files.tanachIdx},
        {"Bible.dat", &files.bibleDat},
        {"Bible.idx", &files.bibleIdx},
    };
    for (const auto& [name, data] : outputs)
        if (!WriteUserFile(folder / name, *data, &error))
            return false;
    return true;
}

} // namespace tavlon::corpus_tool
