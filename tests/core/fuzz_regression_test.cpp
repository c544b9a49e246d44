// Replays every stored fuzz input (the seeds and the inputs of past crashes) through the same
// entry its libFuzzer target calls, so that the ordinary sanitizer build checks them all.
#include "fuzz_entries.h"

#include "corpus/text_index.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = TAVLON_FUZZ_DIR;

// Every file under kind/<target>/, sorted so that a failure names the same file each run.
std::vector<fs::path> StoredInputs(const char* kind) {
    std::vector<fs::path> files;
    const fs::path folder = kFuzzDir / kind;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const fs::path& file) {
    const std::string target = file.parent_path().filename().string();
    const fuzz::FuzzEntry entry = fuzz::FindFuzzEntry(target);
    ASSERT_NE(entry, nullptr) << "no fuzz entry for the folder of " << file;
    const std::string bytes = test::ReadFileBytes(file);
    SCOPED_TRACE(file.string());
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzRegression, EveryTargetHasSeeds) {
    for (const char* target :
         {"min_skip_file", "saved_words", "import_index", "language", "dictionary", "verse_index",
          "line_index", "significance_run", "import_source"})
        EXPECT_FALSE(fs::is_empty(kFuzzDir / "seeds" / target)) << target;
}

TEST(FuzzRegression, SeedsReplayCleanly) {
    for (const fs::path& file : StoredInputs("seeds"))
        Replay(file);
}

TEST(FuzzRegression, PastCrashesReplayCleanly) {
    for (const fs::path& file : StoredInputs("regressions"))
        Replay(file);
}

// The entries must survive the degenerate inputs a fuzzer starts from.
TEST(FuzzRegression, EmptyAndOneByteInputs) {
    for (const char* target :
         {"min_skip_file", "saved_words", "import_index", "language", "dictionary", "verse_index",
          "line_index", "significance_run", "import_source"}) {
        SCOPED_TRACE(target);
        const fuzz::FuzzEntry entry = fuzz::FindFuzzEntry(target);
        ASSERT_NE(entry, nullptr);
        const std::uint8_t byte = 0xFF;
        entry(nullptr, 0);
        entry(&byte, 1);
    }
}

// Records of an index: each an end offset (32-bit little-endian) followed by its fields.
std::string IndexBytes(const std::vector<std::pair<std::uint32_t, std::string>>& records) {
    std::string bytes;
    for (const auto& [end, fields] : records) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(end >> shift);
        bytes += fields;
    }
    return bytes;
}

// Found by fuzz_line_index: an imported text's blank lines repeat the end of the line before
// them, and the binary search stopped at whichever equal end it met first, printing a later
// line and letter 0 for the last letter of a line.
TEST(FuzzRegression, RepeatedEndsLocateInTheFirstRecordWithThatEnd) {
    const std::string source(4, '\0');
    LineIndex lines;
    lines.OpenBytes(IndexBytes({{5, source}, {5, source}, {5, source}, {30, source}}));
    VerseIndex verses;
    verses.OpenBytes(IndexBytes(
        {{5, "\x01\x01\x01"}, {5, "\x01\x01\x02"}, {5, "\x01\x01\x03"}, {30, "\x01\x01\x04"}}));
    struct Case {
        std::uint32_t offset;
        const char* line;
        const char* verse;
    };
    for (const Case& c : {Case{0, "1:1", " 1:  1:  1:1"}, Case{4, "1:5", " 1:  1:  1:5"},
                          Case{5, "4:1", " 1:  1:  4:1"}, Case{29, "4:25", " 1:  1:  4:25"}}) {
        std::string line, verse;
        ASSERT_TRUE(lines.FormatLocation(c.offset, line)) << c.offset;
        ASSERT_TRUE(verses.FormatLocation(c.offset, verse)) << c.offset;
        EXPECT_EQ(line, c.line) << c.offset;
        EXPECT_EQ(verse, c.verse) << c.offset;
    }
    EXPECT_EQ(lines.FindRecord(5), 0u);
    EXPECT_EQ(lines.FindRecord(6), 3u);
}

} // namespace
} // namespace tavlon
