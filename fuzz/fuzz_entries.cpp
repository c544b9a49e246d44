/*
 * Each entry runs one reader over raw fuzzer bytes, re-encodes what it read and checks that the
 * round trip matches, then feeds the result through the functions the program calls next. Check
 * turns any broken invariant into an abort. The verse-index and line-index entries share the
 * offset probes and the ordering test in the unnamed namespace, because both rest on records with
 * growing end offsets. FindFuzzEntry maps a target name to its entry through a fixed table. The
 * only state kept between calls is the decoder list that FuzzImportSource builds once.
 */
#include "fuzz_entries.h"

#include "base/binary_io.h"
#include "corpus/text_index.h"
#include "els/min_skip_cache.h"
#include "els/saved_words.h"
#include "hebrew/dictionary.h"
#include "import/import_index.h"
#include "import/language_definition.h"
#include "import/language_grid.h"
#include "import/source_encoding.h"
#include "significance/significance_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavlon::fuzz {

namespace {

// A broken invariant is a finding: abort so that libFuzzer keeps the input and a replay fails.
void Check(bool ok, const char* what) {
    if (!ok) {
        // The message is printed before the abort, so the crash log names which invariant failed.
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// The view points straight at the fuzzer's buffer, so it is only usable while that buffer lives.
std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Probe offsets around every record end, where off-by-one faults live, plus a few extremes.
std::vector<std::uint32_t> ProbeOffsets(TextIndex& index) {
    // The last two values test the index's no-record marker and the value just below it.
    std::vector<std::uint32_t> offsets = {0, 1, TextIndex::kNoRecord - 1, TextIndex::kNoRecord};
    // A large index is probed at a bounded number of records so one input stays fast.
    const std::uint32_t count = std::min<std::uint32_t>(index.Count(), 256);
    // An index of 1000 records is probed at 4 + 3 × 256 = 772 offsets.
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t end = index.EndOffsetAt(k);
        offsets.push_back(end - 1); // wraps for an end of 0, which is a probe worth making
        offsets.push_back(end);
        offsets.push_back(end + 1);
    }
    return offsets;
}

// Whether the record ends never decrease: what a well-formed index guarantees.
bool EndsInOrder(TextIndex& index) {
    // The loop starts at 1 and compares each end with the one before it, so an index with zero or
    // one record counts as ordered.
    for (std::uint32_t k = 1; k < index.Count(); ++k)
        if (index.EndOffsetAt(k) < index.EndOffsetAt(k - 1))
            return false;
    return true;
}

void CheckFindRecord(TextIndex& index, std::uint32_t offset) {
    // Arithmetic is unsigned 32-bit, so the largest probe 0xFFFFFFFF plus one wraps to 0 here.
    const std::uint32_t k = index.FindRecord(offset + 1);
    // An empty index must answer 0; any other index must answer an existing record.
    Check(index.Count() == 0 ? k == 0 : k < index.Count(), "FindRecord stays inside the index");
}

} // namespace

void FuzzMinSkipFile(const std::uint8_t* data, std::size_t size) {
    const std::vector<MinSkipRecord> records = ParseMinSkipFile(AsText(data, size));
    for (const MinSkipRecord& r : records)
        Check(r.skip >= 1, "a kept record has a usable skip");
    // The whole vector is compared, so a save and a load must keep the order of the records as
    // well as their values.
    Check(ParseMinSkipFile(EncodeMinSkipFile(records)) == records,
          "ELS.dat records survive a save and a load");

    // The cache as the workers use it after a load.
    MinSkipCache cache;
    // Each record is stored and then looked up at once; a miss is allowed, but a hit must carry a
    // skip of at least 1.
    for (const MinSkipRecord& r : records) {
        cache.Store(r);
        const MinSkipLookup found = cache.Lookup(r);
        Check(!found.found || found.skip >= 1, "a lookup answers a usable skip");
    }
}

void FuzzSavedWords(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    // The face the file names, so that the body is read and not refused for the font.
    std::string face;
    {
        // The version is read only to reach the face; if it cannot be read, face stays empty.
        ByteReader in(bytes);
        std::int32_t version;
        if (in.ReadI32(version))
            in.ReadString(face);
    }

    // One default word and cyclic set to 1 make the starting state known, so the checks can tell
    // whether the parse touched it.
    std::vector<SearchWord> words = {SearchWord{}};
    SearchOptions options;
    options.cyclic = 1;
    const std::vector<SearchWord> wordsBefore = words;
    const SearchOptions optionsBefore = options;

    const SavedWordsStatus status = ParseSavedWords(bytes, face, words, options);
    if (status != SavedWordsStatus::Ok) {
        // On any status but Ok, both the word list and the options must equal their copies.
        Check(words == wordsBefore && options == optionsBefore, "a refused file changes nothing");
        return;
    }
    Check(options.cyclic == optionsBefore.cyclic, "cyclic is the view's own");
    // Bytes after the encoded part are allowed, so the check is a prefix test and not equality.
    Check(bytes.starts_with(EncodeSavedWords(words, face, options)),
          ".sav words and options survive a save and a load");

    // Another font refuses the same file and leaves the list alone.
    std::vector<SearchWord> other = wordsBefore;
    SearchOptions otherOptions = optionsBefore;
    // Adding "x" makes the face always differ from the one in the file, so the parse must answer
    // FontMismatch.
    const SavedWordsStatus mismatch = ParseSavedWords(bytes, face + "x", other, otherOptions);
    Check(mismatch == SavedWordsStatus::FontMismatch && other == wordsBefore,
          "another font is refused");

    // What the view does with the options it read.
    const std::vector<CorpusRange> ranges = {{"All the Torah", 0, 100}, {"Genesis", 0, 10}};
    // These results are dropped; the calls run only so that a crash or a sanitizer report inside
    // them shows up.
    options.Controls(words.size());
    options.RangeItems(ranges);
    options.MinSkipForSearch(words.size());
}

void FuzzImportIndex(const std::uint8_t* data, std::size_t size) {
    const std::vector<ImportedText> texts = ParseImportIndex(AsText(data, size));
    for (const ImportedText& text : texts)
        Check(IsValidBaseName(text.baseName), "only the library's own base names are kept");
    // Encoding the kept texts and parsing them again must give the same list in the same order.
    Check(ParseImportIndex(EncodeImportIndex(texts)) == texts,
          "index.imp texts survive a rewrite and a load");
}

void FuzzLanguage(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    // A default definition is the baseline that a refused file must leave untouched.
    const LanguageDefinition before;
    LanguageDefinition language = before;
    const LanguageLoadStatus status = ParseLanguage(bytes, language);
    if (status != LanguageLoadStatus::Ok) {
        Check(language == before, "a refused .lng changes nothing");
        return;
    }
    Check(language.MappedCount() <= kMaxMappedChars, "a loaded map fits the letter codes");
    // The round trip is checked only when a whole file is present; bytes past kLanguageFileSize
    // are cut off before comparing.
    if (size >= kLanguageFileSize)
        Check(EncodeLanguage(language) == bytes.substr(0, kLanguageFileSize),
              ".lng survives a save and a load");

    // The grid shows every row, and an edit (taken from the bytes past the file's end, which
    // the reader ignores) keeps the map within the letter codes.
    for (int b = kFirstGridByte; b <= kLastGridByte; ++b) {
        // The cell texts are dropped; only a fault while making them matters.
        MapsToCellText(language.charMap[static_cast<std::size_t>(b)]);
        KeyboardCellText(language.keyOfChar[static_cast<std::size_t>(b)]);
    }
    // Two extra bytes select the edit: the first is the byte value and the second gives the column
    // (mod 4, so 0..3). The bytes after them are the edited text; for example, with
    // kLanguageFileSize + 5 bytes the text is 3 bytes long.
    if (size >= kLanguageFileSize + 2) {
        const int byteValue = data[kLanguageFileSize];
        const int column = data[kLanguageFileSize + 1] % 4;
        const GridEditOutcome outcome =
            EndGridEdit(language, byteValue, column, bytes.substr(kLanguageFileSize + 2));
        Check(outcome.language.MappedCount() <= kMaxMappedChars, "an edit keeps the map in range");
    }
}

void FuzzDictionary(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    const ParsedDictionary parsed = ParseDictionary(bytes);
    Check(parsed.wholeBytes <= size, "whole bytes lie inside the file");
    // For example, a 10-byte file whose entries end at byte 8 must be reported as damaged.
    Check(parsed.damaged == (parsed.wholeBytes < size), "damaged says whether bytes were left");
    // The first four bytes are left out of the comparison; the re-encoded entries must equal
    // exactly the whole bytes after them.
    if (size >= 4) {
        const std::string encoded = EncodeDictionary(parsed.entries);
        Check(encoded.substr(4) == bytes.substr(4, parsed.wholeBytes - 4),
              "diction.ehd entries survive a save and a load");
    }

    // What the window does with the loaded list.
    std::vector<DictionaryEntry> list;
    // The list starts empty, so any drop in size comes only from entries that repeat.
    AppendNewEntries(list, parsed.entries);
    Check(list.size() <= parsed.entries.size(), "repeats are dropped, never added");
    // Both columns are sorted in turn, so the second sort starts from the order the first one
    // left.
    SortDictionary(list, DictionaryColumn::English);
    SortDictionary(list, DictionaryColumn::Hebrew);
    for (const DictionaryEntry& entry : list) {
        Check(SendToWindowText(entry).size() == entry.hebrew.size(), "sending keeps every letter");
        DrawnHebrew(entry);
    }
}

void FuzzVerseIndex(const std::uint8_t* data, std::size_t size) {
    VerseIndex index;
    // With a size of 2 × kRecordSize + 3, the index must hold 2 records; the partial tail is
    // dropped.
    index.OpenBytes(std::string(AsText(data, size)));
    Check(index.Count() == size / VerseIndex::kRecordSize, "every whole record is kept");
    // Computed once, because the letter checks below only hold for an index whose ends never
    // decrease.
    const bool ordered = EndsInOrder(index);

    for (const std::uint32_t offset : ProbeOffsets(index)) {
        CheckFindRecord(index, offset);
        TextLocation where;
        const bool located = index.Locate(offset, where);
        std::string text;
        // FormatLocation must succeed exactly when Locate does.
        Check(index.FormatLocation(offset, text) == located, "a location prints when it exists");
        // The letter is an int: offsets past INT_MAX belong to no text the program can hold.
        if (located && ordered && offset < 0x7FFFFFFF) {
            Check(where.letter >= 1, "a letter counts from 1 in an ordered index");
            Check(CutLetterFromLocation(text).size() < text.size(), "the letter part is cut");
        }
    }

    const std::uint32_t count = std::min<std::uint32_t>(index.Count(), 256);
    // k runs up to count inclusive, so an index of at most 256 records is also probed one past its
    // last record.
    for (std::uint32_t k = 0; k <= count; ++k) {
        int book = 0, chapter = 0, verse = 0;
        const std::int32_t start = index.VerseStart(k, book, chapter, verse);
        // Past the last record, VerseStart must return -1, and VerseStartOffset must give the same
        // answer.
        Check(k < index.Count() || start == -1, "no verse start past the last record");
        Check(index.VerseStartOffset(k) == start, "both verse starts agree");
        if (index.VerseAt(k, book, chapter, verse)) {
            // Looking up the verse found at k must give a real record or the no-record marker.
            const std::uint32_t found = index.FindVerse(book, chapter, verse);
            Check(found == TextIndex::kNoRecord || found < index.Count(),
                  "FindVerse names a record or none");
        }
    }
    // These arguments lie outside any book, chapter or verse; the answers are ignored, and only a
    // crash counts.
    index.FindVerse(-1, 0, 0);
    index.FindVerse(256, 256, 256);
}

void FuzzLineIndex(const std::uint8_t* data, std::size_t size) {
    LineIndex index;
    index.OpenBytes(std::string(AsText(data, size)));
    Check(index.Count() == size / LineIndex::kRecordSize, "every whole record is kept");
    const bool ordered = EndsInOrder(index);

    for (const std::uint32_t offset : ProbeOffsets(index)) {
        CheckFindRecord(index, offset);
        std::uint32_t k = 0, letter = 0, source = 0;
        const bool located = index.Locate(offset, k, letter, source);
        std::string text;
        Check(index.FormatLocation(offset, text) == located, "a location prints when it exists");
        if (located) {
            Check(k < index.Count(), "the line is a record of the index");
            // Record 0 is exempt, so its source may differ from what Locate reports.
            Check(source == index.LineSource(k) || k == 0, "Locate and LineSource agree");
            if (ordered)
                Check(letter >= 1 && letter <= offset + 1, "a letter counts from 1");
        }
    }
    const std::uint32_t count = std::min<std::uint32_t>(index.Count(), 256);
    // An empty index is exempt at k = 0; otherwise a line source past the end must be the
    // no-record marker.
    for (std::uint32_t k = 0; k <= count; ++k)
        Check(k < index.Count() || k == 0 || index.LineSource(k) == TextIndex::kNoRecord,
              "no line source past the last record");
}

void FuzzImportSource(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    // Made once: a decoder learns its code page from iconv.
    static const std::vector<SourceDecoder> kDecoders = [] {
        std::vector<SourceDecoder> decoders;
        // Five encodings times the two character sets give ten decoders.
        for (const SourceEncoding e :
             {SourceEncoding::kCodePage, SourceEncoding::kUtf8, SourceEncoding::kUtf8Bom,
              SourceEncoding::kUtf16Le, SourceEncoding::kUtf16Be})
            for (const std::uint8_t charSet : {177, 161})
                decoders.emplace_back(e, charSet);
        return decoders;
    }();
    const SourceEncoding detected = DetectSourceEncoding(bytes, true);
    // Here the flag is true for the whole file and false for a sample. If the whole input is
    // UTF-8, the sample must be detected as UTF-8 too.
    Check(detected != SourceEncoding::kUtf8 || DetectSourceEncoding(bytes, false) == detected,
          "a whole UTF-8 file is UTF-8 as a sample too");
    // Where the source is cut into two blocks, taken from the input itself.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    for (const SourceDecoder& prototype : kDecoders) {
        // Copies are decoded, so the shared static prototypes keep their starting state for the
        // next input.
        SourceDecoder whole = prototype, split = prototype;
        std::string a, b;
        whole.Decode(bytes, a);
        whole.Finish(a);
        split.Decode(bytes.substr(0, cut), b);
        split.Decode(bytes.substr(cut), b);
        split.Finish(b);
        // One pass and two passes must give the same text and the same Lacking() answer.
        Check(a == b && whole.Lacking() == split.Lacking(), "a block boundary changes nothing");
        if (!prototype.Unicode())
            Check(a == bytes, "the code page passes through");
        else
            Check(a.size() <= size, "a character gives one byte at most");
    }
}

void FuzzSignificanceRun(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto run = ParseSignificanceJson(AsText(data, size), &error);
    // Every refusal must leave a message in error.
    Check(run.has_value() || !error.empty(), "a refused run says why");
    if (!run)
        return;
    // Widening to 64 bits keeps the sum from overflowing when firstControl is near the top of its
    // range.
    Check(std::uint64_t(run->firstControl) + run->bests.size() <= std::uint64_t(run->controls),
          "a run holds no more controls than it has");
    const int k = run->K();
    Check(k >= 0 && std::size_t(k) <= run->bests.size(), "k counts held controls");
    // p is checked only for a complete run, where it must lie in (0, 1].
    if (run->Complete())
        Check(run->P() > 0 && run->P() <= 1, "p is a probability");
    // What merge reads back from a part it wrote itself is that part.
    const auto again = ParseSignificanceJson(EncodeSignificanceJson(*run), &error);
    // Only the fields listed here must survive a write and a read; any other field is not
    // compared.
    Check(again && again->kind == run->kind && again->seed == run->seed &&
              again->controls == run->controls && again->firstControl == run->firstControl &&
              again->real == run->real && again->bests == run->bests,
          "a run read back is the run written");
}

FuzzEntry FindFuzzEntry(std::string_view target) {
    struct Named {
        std::string_view name;
        FuzzEntry entry;
    };
    // The nine names are matched exactly by a linear search; an unknown name falls through to
    // nullptr.
    static constexpr Named kEntries[] = {
        {"min_skip_file", FuzzMinSkipFile},  {"saved_words", FuzzSavedWords},
        {"import_index", FuzzImportIndex},   {"language", FuzzLanguage},
        {"dictionary", FuzzDictionary},      {"verse_index", FuzzVerseIndex},
        {"line_index", FuzzLineIndex},       {"significance_run", FuzzSignificanceRun},
        {"import_source", FuzzImportSource},
    };
    for (const Named& named : kEntries)
        if (named.name == target)
            return named.entry;
    return nullptr;
}

} // namespace tavlon::fuzz
