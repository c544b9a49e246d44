/*
 * Builds the byte streams and index records of a small corpus and writes them as the four corpus
 * files. Each verse's Hebrew and English are appended to their streams. After each append, an
 * index record stores the stream's length so far, so every record holds the end offset of its
 * verse. Both indexes get one record per verse, in the same order.
 */
#include "support/mini_corpus.h"

#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/stream_text.h"
#include "corpus/verse_records.h"

#include <fstream>
#include <stdexcept>

namespace tavlon::test {

namespace {
// Any existing file is truncated. A failed open or write leaves the stream bad, and that is
// reported as an exception rather than leaving a silently short fixture.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
} // namespace

std::string HebrewStream(const std::string& hebrewKeys, bool verseStart) {
    std::string out;
    EncodeHebrewWord(FoldFinals(KeyboardToHebrew(hebrewKeys), true), out);
    // Empty keys give an empty stream, and with no first letter there is nothing to mark as a
    // verse start.
    if (verseStart && !out.empty())
        out[0] = static_cast<char>(out[0] | kVerseStartBit);
    return out;
}

std::string EnglishStream(const std::string& english) {
    std::string out;
    // The first non-space character after any run of spaces, and at the very start, gets 0x80 ORed
    // in; the spaces themselves are dropped. For example, "In the" gives 'I'|0x80, 'n', 't'|0x80,
    // 'h', 'e'.
    bool atStart = true;
    for (char c : english) {
        if (c == ' ') {
            atStart = true;
            continue;
        }
        out.push_back(atStart ? static_cast<char>(c | 0x80) : c);
        atStart = false;
    }
    return out;
}

void WriteMiniCorpus(const std::filesystem::path& dir, const std::vector<MiniVerse>& verses) {
    std::string hebrew, english;
    std::vector<VerseRecord> hebrewIdx, englishIdx;
    for (const MiniVerse& v : verses) {
        hebrew += HebrewStream(v.hebrewKeys, true);
        english += EnglishStream(v.english);
        // Book, chapter and verse are narrowed to one byte each, so a value above 255 wraps modulo
        // 256.
        const auto b = static_cast<std::uint8_t>(v.book);
        const auto c = static_cast<std::uint8_t>(v.chapter);
        const auto n = static_cast<std::uint8_t>(v.verse);
        // The record is pushed after the append, so its offset is the exclusive end of this verse
        // in the stream, not its start.
        hebrewIdx.push_back({static_cast<std::uint32_t>(hebrew.size()), b, c, n});
        englishIdx.push_back({static_cast<std::uint32_t>(english.size()), b, c, n});
    }
    WriteFile(dir / kTanachDat, hebrew);
    WriteFile(dir / kTanachIdx, EncodeVerseRecords(hebrewIdx));
    WriteFile(dir / kBibleDat, english);
    WriteFile(dir / kBibleIdx, EncodeVerseRecords(englishIdx));
}

std::vector<MiniVerse> SampleVerses() {
    return {
        {1, 1, 1, "crtah, crt", "In the beginning"},             // 6 + 3 letters
        {1, 1, 2, "vtrm vh,v", "And the earth was"},             // 5 + 4 letters
        {2, 1, 1, "utkv anu, nkfho", "Now these are the names"}, // 4 + 4 + 5 letters
    };
}

} // namespace tavlon::test
