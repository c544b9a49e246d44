// Writes the seed files of every fuzz target into fuzz/seeds/<target>/: a few small valid
// files from the program's own writers and slightly broken copies of them. Run once after a
// format changes:  build-fuzz/bin/fuzz_make_seeds fuzz/seeds
#include "base/binary_io.h"
#include "els/min_skip_cache.h"
#include "els/saved_words.h"
#include "hebrew/dictionary.h"
#include "import/import_index.h"
#include "import/language_definition.h"
#include "significance/significance_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tavlon;

namespace {

// The seed folder given on the command line; main sets it before any Put runs, and every seed file
// is written beneath it.
fs::path root;

void Put(const char* target, const char* name, const std::string& bytes) {
    const fs::path folder = root / target;
    // Creates the target's folder and any missing parents, so each seed function needs no setup;
    // an existing file of the same name is replaced.
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string Cut(const std::string& bytes, std::size_t drop) {
    // Drops drop bytes from the end, clamped at empty: Cut("abcde", 3) gives "ab", and Cut("ab",
    // 3) gives "".
    return bytes.substr(0, bytes.size() > drop ? bytes.size() - drop : 0);
}

std::string U32(std::uint32_t v) {
    // The four bytes of v exactly as ByteWriter writes a U32, so hand-built seeds match what the
    // encoders write.
    ByteWriter out;
    out.WriteU32(v);
    return out.Take();
}

// Records of an index: each an end offset followed by the given fields.
std::string Index(const std::vector<std::pair<std::uint32_t, std::string>>& records) {
    std::string bytes;
    // The records are concatenated with no count before them: Index({{10, "abc"}}) is U32(10)
    // followed by "abc".
    for (const auto& [end, fields] : records)
        bytes += U32(end) + fields;
    return bytes;
}

void MinSkipSeeds() {
    // One key serves the first two records, so the same key appears both found and not found.
    const MinSkipRecord key = MinSkipRecord::Key("\xE0\xE1\xE2", 1, 0, 0, 304849, "_");
    const std::vector<MinSkipRecord> records = {
        MinSkipRecord::Found(key, 17), MinSkipRecord::NotFound(key, 2000),
        MinSkipRecord::Found(MinSkipRecord::Key("ABX", 0, 1, 5, 0, "imp1f"), 3)};
    const std::string v2 = EncodeMinSkipFile(records);
    Put("min_skip_file", "v2_three_records", v2);
    // Three bytes short, so the file ends inside its last record.
    Put("min_skip_file", "v2_cut_in_record", Cut(v2, 3));
    // Built field by field with raw bytes rather than by EncodeMinSkipFile; the std::string length
    // of 2 keeps the zero byte in "\x03\x00".
    std::string v1 = U32(1) + U32(2) + "AB" + std::string("\x03\x00", 2) + U32(9) + U32(0) + U32(0);
    Put("min_skip_file", "v1_one_record", v1);
    // A length field of 0xFFFFFFF0 followed by only two bytes.
    Put("min_skip_file", "word_length_past_end", U32(2) + U32(0xFFFFFFF0) + "AB");
    // A found record whose skip is 0.
    Put("min_skip_file", "zero_skip", EncodeMinSkipFile({MinSkipRecord::Found(key, 0)}));
}

void SavedWordsSeeds() {
    SearchOptions options;
    options.rangeStart = 10;
    options.rangeEnd = 500;
    options.rangeIndex = 2;
    const std::vector<SearchWord> words = {{1, 20000, "\xEE\xF9\xE4", 255},
                                           {-5, 300, "\xE0\xE1", 0x00FF00}};
    const std::string good = EncodeSavedWords(words, "David", options);
    Put("saved_words", "two_words", good);
    // The empty case: no words, an empty name string and default options.
    Put("saved_words", "no_words", EncodeSavedWords({}, "", SearchOptions{}));
    Put("saved_words", "cut_in_word", Cut(good, 6));
    // The first four bytes are replaced by U32(2) and the rest of the valid file is kept.
    Put("saved_words", "version_2", U32(2) + good.substr(4));
    std::string huge = EncodeSavedWords({}, "David", options);
    // The last four bytes of an encoding with no words are replaced by 0xFFFFFFFF.
    huge = Cut(huge, 4) + U32(0xFFFFFFFF);
    Put("saved_words", "huge_word_count", huge);
}

void ImportIndexSeeds() {
    ImportedText text;
    text.title = "Moby";
    text.letterCount = 1234;
    text.direction = 0;
    text.baseName = "imp1a";
    text.font.SetFaceName("Arial");
    // Every key starts as 0x20; the loop then maps 'a'..'z' to 'A'..'Z' in charMap and fills
    // codeChars 0..25 with 'A'..'Z'.
    text.keyMap.fill(0x20);
    for (int c = 0; c < 26; ++c) {
        text.codeChars[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>('A' + c);
        text.charMap[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>('A' + c);
    }
    ImportedText evil = text;
    // A base name that steps up to the parent folder; it goes first, before a valid text, in
    // bad_base_name.
    evil.baseName = "../x";
    const std::string one = EncodeImportIndex({text});
    Put("import_index", "one_text", one);
    Put("import_index", "bad_base_name", EncodeImportIndex({evil, text}));
    // Two valid texts with the last 100 bytes cut off.
    Put("import_index", "cut_in_second", Cut(EncodeImportIndex({text, text}), 100));
    // Only the four bytes of U32(1), with no record after them.
    Put("import_index", "version_only", U32(1));
}

void LanguageSeeds() {
    LanguageDefinition language;
    for (int c = 0; c < 26; ++c) {
        language.charMap[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>('A' + c);
        language.keyOfChar[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>('a' + c);
    }
    language.direction = 1;
    const std::string good = EncodeLanguage(language);
    Put("language", "latin", good);
    // The first 300 bytes of the valid file.
    Put("language", "short", good.substr(0, 300));
    // The valid file followed by three more bytes; the std::string length of 2 keeps the 0x02
    // byte.
    Put("language", "latin_then_edit", good + std::string("\x41\x02", 2) + "q");
    LanguageDefinition full;
    // Maps 200 byte values, 0..199, all to 'x'.
    for (int b = 0; b < 200; ++b)
        full.charMap[static_cast<std::size_t>(b)] = 'x';
    Put("language", "too_many_letters", EncodeLanguage(full));
}

void DictionarySeeds() {
    const std::string good =
        EncodeDictionary({{"\xF9\xEC\xE5\xED", "peace"}, {"\xE0\xE1", "father"}});
    Put("dictionary", "two_entries", good);
    Put("dictionary", "cut_in_entry", Cut(good, 3));
    // A length of 0x7FFFFFFF followed by a single byte.
    Put("dictionary", "length_past_end", U32(1) + U32(0x7FFFFFFF) + "x");
    // Two bytes, half of the four a U32 takes.
    Put("dictionary", "half_version", std::string("\x01\x00", 2));
}

void IndexSeeds() {
    const std::string verses =
        Index({{10, "\x01\x01\x01"}, {25, "\x01\x01\x02"}, {40, "\x01\x02\x01"}});
    Put("verse_index", "three_verses", verses);
    Put("verse_index", "cut_record", Cut(verses, 2));
    // The same shape with end offsets falling, 40, 10, 0.
    Put("verse_index", "out_of_order",
        Index({{40, "\x02\x01\x01"}, {10, "\x01\x01\x01"}, {0, "\x01\x01\x02"}}));
    // The largest end offset, 0xFFFFFFFF, followed by a smaller one.
    Put("verse_index", "max_end",
        Index({{0xFFFFFFFF, "\xFF\xFF\xFF"}, {0x80000000, "\x01\x01\x01"}}));
    // Line records: an end offset, then a U32 field instead of three bytes.
    const std::string lines = Index({{5, U32(0)}, {12, U32(40)}, {30, U32(95)}});
    Put("line_index", "three_lines", lines);
    Put("line_index", "cut_record", Cut(lines, 3));
    // A falling end offset whose field is 0xFFFFFFFF.
    Put("line_index", "out_of_order", Index({{30, U32(7)}, {5, U32(0xFFFFFFFF)}}));
}

// Texts to import: pointed Hebrew and polytonic Greek in UTF-8, with and without a mark, in
// UTF-16 both ways, a character cut at the end, and Windows-1255.
void ImportSourceSeeds() {
    const std::string hebrew = "\xEF\xBB\xBF\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5 \xD7\x90\n";
    Put("import_source", "utf8_bom_pointed", hebrew);
    Put("import_source", "utf8_polytonic", "\xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\r\n");
    // The explicit lengths of 10 here and 7 below keep the embedded zero bytes, which a literal
    // read as a C string would stop at.
    Put("import_source", "utf16le", std::string("\xFF\xFE\xD0\x05 \x00\x3D\xD8\x00\xDE", 10));
    Put("import_source", "utf16be", std::string("\xFE\xFF\x05\xD0\x00\n\xD8", 7));
    // Ends inside a character.
    Put("import_source", "utf8_cut", "\xD7\x90\xD7");
    Put("import_source", "cp1255", "\xF9\xEC\xE5\xED \xF2\xE5\xEC\xED\r\n");
}

// A whole run and its second half as significance --json writes them, a cut one, one with
// members of its own nested deep, and one holding more controls than it has.
void SignificanceSeeds() {
    SignificanceResult whole;
    whole.seed = 7;
    whole.controls = 4;
    whole.real = 50;
    // Four bests for four controls, one of them std::nullopt.
    whole.bests = {40, std::nullopt, 50, 61};
    const std::string json = EncodeSignificanceJson(whole);
    Put("significance_run", "whole_run", json);
    SignificanceResult part = whole;
    // The second half starts at control 2 and keeps only the last two bests of the whole run.
    part.firstControl = 2;
    part.bests = {50, 61};
    Put("significance_run", "second_half", EncodeSignificanceJson(part));
    // The first 80 bytes of the whole run's JSON.
    Put("significance_run", "cut", json.substr(0, 80));
    // The adjacent string literals join into one line ending in "\n"; the member "x" holds arrays
    // nested four deep, a string and a negative number.
    Put("significance_run", "nested_member",
        R"({"kind":"words","seed":1,"controls":1,"first":0,"real":null,"x":[[[[1]]],"y",-2.5e3],)"
        R"("bests":[null]})"
        "\n");
    // Three bests for one control, with a seed of 18446744073709551615, the largest value of a
    // 64-bit unsigned integer.
    Put("significance_run", "too_many_bests",
        R"({"kind":"verses","seed":18446744073709551615,"controls":1,"first":0,"real":0,)"
        R"("bests":[0,1,2]})"
        "\n");
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the seed folder; anything else prints the usage and returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SEED_FOLDER\n");
        return 1;
    }
    root = argv[1];
    // Each function writes only its own target folders, so the order of these calls does not
    // change the output.
    MinSkipSeeds();
    SavedWordsSeeds();
    ImportIndexSeeds();
    LanguageSeeds();
    DictionarySeeds();
    IndexSeeds();
    SignificanceSeeds();
    ImportSourceSeeds();
    return 0;
}
