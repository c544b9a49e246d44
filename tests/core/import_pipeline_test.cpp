// The import pipeline: the filter loop's letter stream and line index, the limits, the letter
// codes and key map, cancelling, and the shipped languages.

#include "corpus/text_index.h"
#include "import/builtin_languages.h"
#include "import/character_scan.h"
#include "import/import_index.h"
#include "import/import_pipeline.h"
#include "import/import_pipeline_filter.h"
#include "import/import_pipeline_worker.h"
#include "import/imported_files.h"

#include "support/bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace tavlon {
namespace {

// a-z are letters (each its own character); everything else separates words.
LanguageDefinition Lowercase() {
    // Only bytes a to z get a character, each mapping to itself, so with no other byte mapped the
    // letter codes run from a = 0 to z = 25, as the byte-by-byte expectations below assume.
    LanguageDefinition l;
    for (int c = 'a'; c <= 'z'; ++c)
        l.charMap[c] = static_cast<std::uint8_t>(c);
    return l;
}

// Receives the pipeline's callbacks. Each of the four bumps reports and keeps its payload, so a
// test can check that a run ended with exactly one callback and read what that callback carried.
class Recorder : public ImportClient {
public:
    void OnScanCancelled() override {
        ++reports;
        scanCancelled = true;
    }
    void OnScanEnded(const PresentChars& p) override {
        ++reports;
        present = p;
    }
    void OnImportCancelled() override {
        ++reports;
        importCancelled = true;
    }
    void OnImportEnded(const ImportResult& r) override {
        ++reports;
        result = r;
    }

    int reports = 0;
    bool scanCancelled = false, importCancelled = false;
    PresentChars present{};
    ImportResult result;
};

// What Run hands back: the reported result, the bytes of the text's .dat file and the parsed
// entries of its .idx file. The two files are left empty when the import failed.
struct Imported {
    ImportResult result;
    std::string dat;
    std::vector<LineEntry> lines;
};

class ImportPipeline : public ::testing::Test {
protected:
    // Writes the source into the temporary folder and points the job at an imports folder that
    // does not exist yet, so tests can check whether an import created it. The title and the a-z
    // language are enough for CheckImportJob to accept the job.
    ImportJob Job(std::string_view source) {
        ImportJob job;
        job.source = dir.Write("source.txt", source);
        job.importsFolder = dir / "imports";
        job.title = "Text";
        job.language = Lowercase();
        return job;
    }
    // Runs the import on this thread and expects one callback reporting success. Only then does it
    // read the .dat and .idx named after the entry's baseName, so a failed run yields empty data
    // and the comparisons that follow fail without reading absent files.
    Imported Run(const ImportJob& job) {
        ImportProgress progress;
        Recorder recorder;
        RunImport(job, progress, recorder);
        EXPECT_EQ(recorder.reports, 1);
        Imported out{recorder.result, {}, {}};
        EXPECT_TRUE(out.result.ok) << out.result.error;
        if (out.result.ok) {
            out.dat = test::ReadFileBytes(
                ImportedFilePath(job.importsFolder, out.result.text.baseName, ".dat"));
            out.lines = ParseLineEntries(test::ReadFileBytes(
                ImportedFilePath(job.importsFolder, out.result.text.baseName, ".idx")));
        }
        return out;
    }
    test::TempDir dir;
};

TEST_F(ImportPipeline, NineByteSourceGivesSixLettersAndTwoLines) {
    const std::string source = "ab cd\r\nef";
    const ImportJob job = Job(source);
    const Imported r = Run(job);
    // Codes follow the byte values: a = 0, b = 1 ... ; a word's first letter has bit 7.
    EXPECT_EQ(r.dat, test::Bytes({0x80, 1, 0x82, 3, 0x84, 5}));
    // Each entry pairs the letters up to a line's end with a byte position in the source. Line one
    // ends after its \r\n at byte 7 with 4 letters, giving {4, 7}; "ef" takes bytes 7 and 8,
    // giving {6, 9}.
    EXPECT_EQ(r.lines, (std::vector<LineEntry>{{4, 7}, {6, 9}}));
    EXPECT_EQ(r.result.text.letterCount, 6);
    EXPECT_EQ(r.result.text.codeChars[0], 'a');
    EXPECT_EQ(r.result.text.codeChars[25], 'z');
    // The .org file is a byte-for-byte copy of the source, line ending included.
    EXPECT_EQ(
        test::ReadFileBytes(ImportedFilePath(job.importsFolder, r.result.text.baseName, ".org")),
        source);

    // The entry is in the library, and nothing else was left in the folder.
    ImportIndex library;
    // The library file loads and holds one entry, equal to the reported text and at the reported
    // index 0.
    ASSERT_TRUE(library.Load(job.importsFolder / kImportIndexFile));
    ASSERT_EQ(library.Count(), 1u);
    EXPECT_EQ(library.At(0), r.result.text);
    EXPECT_EQ(r.result.index, 0u);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(job.importsFolder))
        names.insert(e.path().filename().string());
    const std::string base = r.result.text.baseName;
    EXPECT_EQ(names, (std::set<std::string>{base + ".dat", base + ".idx", base + ".org",
                                            "index.imp", "index.imp.lock"}));
}

TEST_F(ImportPipeline, LongLineIsCutInto1023LetterLinesWithinOneWord) {
    const Imported r = Run(Job(std::string(2500, 'q')));
    ASSERT_EQ(r.dat.size(), 2500u);
    // Cuts fall after 1023 and 2046 letters, and the rest ends at 2500. With one byte per letter,
    // the byte positions equal the letter counts.
    EXPECT_EQ(r.lines, (std::vector<LineEntry>{{1023, 1023}, {2046, 2046}, {2500, 2500}}));
    // One word: only the very first letter starts it.
    EXPECT_EQ(static_cast<std::uint8_t>(r.dat[0]), 0x80 | ('q' - 'a'));
    // A search from index 1 for the same code with bit 7 set (0x80 | 16 = 0x90) finds nothing, so
    // the cuts did not start new words.
    EXPECT_EQ(r.dat.find(static_cast<char>(0x80 | ('q' - 'a')), 1), std::string::npos);
}

TEST_F(ImportPipeline, LinesAndSkipCharacters) {
    struct Case {
        const char* name;
        std::string source;
        std::string skip;
        std::string letters; // .dat without the word bits, as characters
        std::vector<LineEntry> lines;
    };
    // An entry's byte position runs up to the next kept line. In "ab\n#cd\nef" the skipped line
    // folds into the first entry, which ends at 7; in "ab\n\n\r\nef" the empty lines end it at 6.
    // A line of spaces still gets its own entry, {2, 6}.
    const std::vector<Case> cases = {
        {"skip mid-line keeps what came before", "ab#cd\nef", "#", "abef", {{2, 6}, {4, 8}}},
        {"line starting with a skip character has no entry",
         "ab\n#cd\nef",
         "#",
         "abef",
         {{2, 7}, {4, 9}}},
        {"empty lines have no entry", "ab\n\n\r\nef", "", "abef", {{2, 6}, {4, 8}}},
        {"separator-only line is a line of no letters",
         "ab\n  \ncd",
         "",
         "abcd",
         {{2, 3}, {2, 6}, {4, 8}}},
        {"byte 0 separates and skips nothing", std::string("ab\0cd", 5), "#", "abcd", {{4, 5}}},
    };
    for (const Case& c : cases) {
        ImportJob job = Job(c.source);
        job.skipChars = c.skip;
        const Imported r = Run(job);
        std::string letters;
        // Undoes the codes by dropping the word bit and adding 'a'. This holds only because
        // Lowercase gives codes in byte order starting from a.
        for (const char b : r.dat)
            letters.push_back(static_cast<char>('a' + (b & 0x7F)));
        EXPECT_EQ(letters, c.letters) << c.name;
        EXPECT_EQ(r.lines, c.lines) << c.name;
    }
}

TEST_F(ImportPipeline, FirstNStopsAtTheNthLetter) {
    ImportJob job = Job("abc def\nghij klmn\nopq");
    job.importMode = kImportFirstN;
    // Ten letters take "abc def" (6) and "ghij" (4), so reading stops inside the second line,
    // before "klmn".
    job.firstN = 10;
    const Imported r = Run(job);
    EXPECT_EQ(r.result.text.letterCount, 10);
    EXPECT_EQ(r.dat.size(), 10u);
    // The last line ends where reading stopped: on the tenth letter ('j', byte 11).
    EXPECT_EQ(r.lines, (std::vector<LineEntry>{{6, 8}, {10, 11}}));
    // The copy is whole all the same.
    EXPECT_EQ(
        test::ReadFileBytes(ImportedFilePath(job.importsFolder, r.result.text.baseName, ".org")),
        "abc def\nghij klmn\nopq");
}

TEST_F(ImportPipeline, LeftOutLinesKeepLaterLocationsRight) {
    // Line 2 has one word and three letters: both minimums leave it out.
    const std::string source = "ab cd\nxyz\nef gh\n";
    // Both settings drop "xyz": its three letters are fewer than 4, and its one word is fewer than
    // 2. The other two lines give four letters each.
    for (const auto& [minLetters, minWords] : {std::pair{4, 0}, std::pair{0, 2}}) {
        ImportJob job = Job(source);
        job.minLetters = minLetters;
        job.minWords = minWords;
        const Imported r = Run(job);
        EXPECT_EQ(r.dat.size(), 8u);
        EXPECT_EQ(r.result.text.letterCount, 8);
        // Keys are positions in .dat: the left-out line is a line of no letters.
        EXPECT_EQ(r.lines, (std::vector<LineEntry>{{4, 6}, {4, 10}, {8, 16}}));
        LineIndex index;
        ASSERT_TRUE(
            index.Open(ImportedFilePath(job.importsFolder, r.result.text.baseName, ".idx")));
        std::string where;
        ASSERT_TRUE(index.FormatLocation(4, where)); // 'e' of "ef gh"
        EXPECT_EQ(where, "3:1");
    }
}

TEST_F(ImportPipeline, RefusedJobsLeaveNothing) {
    struct Case {
        const char* name;
        std::function<void(ImportJob&)> change;
        std::string message;
    };
    // Each case breaks one field of a valid job. CheckImportJob must return the same message that
    // RunImport later reports.
    const std::vector<Case> cases = {
        {"no title", [](ImportJob& j) { j.title.clear(); }, "Please enter a title."},
        {"first-N of none",
         [](ImportJob& j) {
             j.importMode = kImportFirstN;
             j.firstN = 0;
         },
         kFirstNZeroMessage},
        {"129 characters",
         [](ImportJob& j) {
             // Bytes 1 to 129 take in a-z, so exactly 129 bytes map to a character, one more than
             // the limit.
             for (int c = 1; c <= 129; ++c)
                 j.language.charMap[c] = 'x';
         },
         "You can map a maximum of 128 characters."},
        {"empty source", [this](ImportJob& j) { j.source = dir.Write("empty.txt", ""); },
         kEmptySourceMessage},
        {"missing source", [this](ImportJob& j) { j.source = dir / "missing.txt"; },
         kProblemLoadingFileMessage},
        {"folder",
         [this](ImportJob& j) {
             j.source = dir / "folder";
             std::filesystem::create_directory(j.source);
         },
         kSourceIsFolderMessage},
        {"FIFO",
         [this](ImportJob& j) {
             j.source = dir / "fifo";
             // ASSERT_EQ inside the lambda returns only from the lambda, so the case still runs if
             // mkfifo fails.
             ASSERT_EQ(mkfifo(j.source.c_str(), 0600), 0);
         },
         "It is a pipe (FIFO), not a file."},
    };
    for (const Case& c : cases) {
        ImportJob job = Job("ab cd");
        c.change(job);
        EXPECT_EQ(CheckImportJob(job), c.message) << c.name;
        ImportProgress progress;
        Recorder recorder;
        RunImport(job, progress, recorder);
        EXPECT_EQ(recorder.reports, 1) << c.name;
        EXPECT_FALSE(recorder.result.ok) << c.name;
        EXPECT_EQ(recorder.result.error, c.message) << c.name;
        // The folder may have been created, but it must hold no file.
        EXPECT_FALSE(std::filesystem::exists(job.importsFolder) &&
                     !std::filesystem::is_empty(job.importsFolder))
            << c.name;
    }
}

TEST_F(ImportPipeline, SourceWithoutLettersToKeepIsRefusedAndLeavesNothing) {
    struct Case {
        const char* name;
        std::string source;
        std::function<void(ImportJob&)> change;
        std::string message;
    };
    // These jobs pass the job checks and are refused for what the source holds. The message names
    // the language, so clearing languageName changes its wording. In the last case "ab c" has 3
    // letters and "de" has 2, both under 4.
    const std::vector<Case> cases = {
        {"no letter of the language", "12 + 34\n\xE0\xE1\n", [](ImportJob&) {},
         "No letters of the language lowercase were found in the file."},
        {"first N of none", "12 34\n",
         [](ImportJob& j) {
             j.importMode = kImportFirstN;
             j.firstN = 5;
         },
         NoLettersMessage("lowercase")},
        {"no language name", "12", [](ImportJob& j) { j.languageName.clear(); },
         "No letters of the language were found in the file."},
        {"every line below the minimums", "ab c\nde\n", [](ImportJob& j) { j.minLetters = 4; },
         kNoLineKeptMessage},
    };
    for (const Case& c : cases) {
        ImportJob job = Job(c.source);
        // Set before the change, so the no-name case can clear it.
        job.languageName = "lowercase";
        c.change(job);
        ImportProgress progress;
        Recorder recorder;
        RunImport(job, progress, recorder);
        EXPECT_EQ(recorder.reports, 1) << c.name;
        EXPECT_FALSE(recorder.result.ok) << c.name;
        EXPECT_EQ(recorder.result.error, c.message) << c.name;
        // Refused before anything is written: not even the library's folder is made.
        EXPECT_FALSE(std::filesystem::exists(job.importsFolder)) << c.name;
    }
}

TEST_F(ImportPipeline, LibraryThatCannotBeReadWholeIsNotWrittenOver) {
    // Adding the new text to what could be read would write a library without the texts of
    // the old one. The import says why, takes its files back, and leaves the file as it was.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    } cases[] = {
        {"a folder",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "kept"); },
         "could not be read"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "could not be read"},
        {"over the size limit",
         [](const std::filesystem::path& p) {
             // Starts with the same four header bytes a sound library starts with, then grows to
             // 65 MiB (65 << 20 bytes) without writing data.
             std::ofstream(p, std::ios::binary) << std::string("\x01\0\0\0", 4);
             std::filesystem::resize_file(p, std::uintmax_t(65) << 20); // sparse
         },
         "too large"},
        {"damaged",
         [](const std::filesystem::path& p) {
             // The same header followed by a single stray byte, which the import must report as
             // damage.
             std::ofstream(p, std::ios::binary) << std::string("\x01\0\0\0\x05", 5);
         },
         "is damaged"},
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        ImportJob job = Job("ab cd");
        job.importsFolder = folder / "imports";
        std::filesystem::create_directories(job.importsFolder);
        const std::filesystem::path library = job.importsFolder / kImportIndexFile;
        c.make(library);
        // symlink_status does not follow the path, so the recorded type is that of the folder,
        // FIFO or file itself. The size is taken only for a regular file because file_size fails
        // on the others.
        const auto type = std::filesystem::symlink_status(library).type();
        const std::uintmax_t size =
            type == std::filesystem::file_type::regular ? std::filesystem::file_size(library) : 0;

        ImportProgress progress;
        Recorder recorder;
        RunImport(job, progress, recorder);
        EXPECT_FALSE(recorder.result.ok) << c.what;
        EXPECT_NE(recorder.result.error.find(c.message), std::string::npos)
            << c.what << ": " << recorder.result.error;
        EXPECT_NE(recorder.result.error.find("The text was not added."), std::string::npos)
            << recorder.result.error;
        EXPECT_EQ(std::filesystem::symlink_status(library).type(), type) << c.what;
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(std::filesystem::file_size(library), size) << c.what;
            // The header bytes must still be in place, so the library was not rewritten holding
            // only the new text.
            EXPECT_EQ(test::ReadFileBytes(library).substr(0, 4), std::string("\x01\0\0\0", 4));
        }
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(job.importsFolder))
            names.push_back(e.path().filename().string());
        // Only the library's name may remain: no file of the new text and no lock file.
        EXPECT_EQ(names, std::vector<std::string>{kImportIndexFile}) << c.what;
    }
}

TEST_F(ImportPipeline, ImportsRunningAtOnceKeepEveryEntry) {
    // Each import re-reads the library under its lock before it adds its entry.
    constexpr int kImports = 6;
    const ImportJob job = Job("ab cd\nef");
    std::vector<std::thread> threads;
    std::vector<ImportResult> results(kImports);
    // Each thread gets its own copy of the job with a distinct title, its own progress and
    // recorder, and writes only its own slot of results. The threads meet only in the imports
    // folder and its library.
    for (int i = 0; i < kImports; ++i)
        threads.emplace_back([&, i] {
            ImportJob mine = job;
            mine.title = "Text " + std::to_string(i);
            ImportProgress progress;
            Recorder recorder;
            RunImport(mine, progress, recorder);
            results[i] = recorder.result;
        });
    for (std::thread& t : threads)
        t.join();
    std::set<std::string> titles;
    ImportIndex library;
    ASSERT_TRUE(library.Load(job.importsFolder / kImportIndexFile));
    // Once the threads are joined, every title must appear and each entry's files must exist, so
    // no import dropped another's entry or files.
    for (std::size_t i = 0; i < library.Count(); ++i) {
        titles.insert(library.At(i).title);
        EXPECT_TRUE(library.FilesPresent(i)) << library.At(i).title;
    }
    for (int i = 0; i < kImports; ++i) {
        EXPECT_TRUE(results[i].ok) << results[i].error;
        EXPECT_TRUE(titles.count("Text " + std::to_string(i))) << i;
    }
    EXPECT_EQ(library.Count(), std::size_t(kImports));
}

TEST_F(ImportPipeline, CancelledImportLeavesNoFilesAndNoEntry) {
    // A first, uncancelled import fills the library, giving the cancelled run a library and files
    // it must leave untouched.
    const ImportJob job = Job(std::string(200000, 'a'));
    const Imported first = Run(job);
    const std::string libraryBefore = test::ReadFileBytes(job.importsFolder / kImportIndexFile);

    ImportProgress progress;
    // The cancel flag is set before the run starts. The run must still report once, through
    // OnImportCancelled, and leave running back at 0.
    progress.cancel = 1;
    Recorder recorder;
    RunImport(job, progress, recorder);
    EXPECT_TRUE(recorder.importCancelled);
    EXPECT_EQ(recorder.reports, 1);
    EXPECT_EQ(progress.running.load(), 0);
    EXPECT_EQ(test::ReadFileBytes(job.importsFolder / kImportIndexFile), libraryBefore);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(job.importsFolder))
        names.push_back(e.path().filename().string());
    // Sorted, the listing must hold only the first import's three files plus the library and its
    // lock.
    std::sort(names.begin(), names.end());
    const std::string base = first.result.text.baseName;
    EXPECT_EQ(names, (std::vector<std::string>{base + ".dat", base + ".idx", base + ".org",
                                               "index.imp", "index.imp.lock"}));
}

TEST_F(ImportPipeline, WorkerRunsOnItsOwnCopyOfTheJob) {
    ImportJob job = Job("ab cd\nef");
    ImportWorker worker;
    Recorder recorder;
    // StartImport can return while the import is still running. If the worker read the caller's
    // job, resetting job.language would leave it no letters, yet the result must count all 6
    // letters of "ab cd\nef".
    ASSERT_TRUE(worker.StartImport(job, recorder));
    job.language = LanguageDefinition(); // the window edits its tables meanwhile
    worker.Wait();
    EXPECT_FALSE(worker.Running());
    ASSERT_TRUE(recorder.result.ok) << recorder.result.error;
    EXPECT_EQ(recorder.result.text.letterCount, 6);
}

TEST(ImportTables, LetterCodesAndKeyMap) {
    LanguageDefinition l;
    l.charMap['A'] = 'a'; // two bytes to one character: the code of the later byte
    l.charMap['a'] = 'a';
    l.charMap['b'] = 'b';
    // Codes go to mapped bytes in byte order. 'A' (65) gets 0 and 'a' (97) gets 1, both standing
    // for character 'a', and 'b' gets 2. codeOfChar['a'] keeps the later code, 1.
    const LetterCodes codes = BuildLetterCodes(l.charMap);
    EXPECT_EQ(codes.codeOfChar['a'], 1);
    EXPECT_EQ(codes.codeOfChar['b'], 2);
    EXPECT_EQ(codes.codeChars[0], 'a');
    EXPECT_EQ(codes.codeChars[1], 'a');
    EXPECT_EQ(codes.codeChars[2], 'b');

    // Two characters on one key: the higher byte value types its character.
    l.charMap[0xE1] = 0xE1;
    l.keyOfChar['b'] = 'k';
    l.keyOfChar[0xE1] = 'k';
    l.keyOfChar['a'] = 'a';
    l.keyOfChar['A'] = ' '; // no key
    // The key map is indexed by key and holds the character that key types. 'b' and 0xE1 share
    // 'k', so 'k' types 0xE1. No character is on key 'A', and ' ' marks no key, so both give
    // kNoKey.
    const ImportedText::Table keys = BuildImportKeyMap(l);
    EXPECT_EQ(keys['k'], 0xE1);
    EXPECT_EQ(keys['a'], 'a');
    EXPECT_EQ(keys['A'], kNoKey);
    EXPECT_EQ(keys[' '], kNoKey);
}

TEST(CharacterScan, MarksPresentBytesUnlessCancelledOrFirstN) {
    test::TempDir dir;
    // Four bytes with 'a' twice and a zero byte. A whole-file scan marks the three distinct bytes
    // with 1 each, while the other mode with a count of 0 marks none.
    const auto path = dir.Write("s.txt", test::Bytes({'a', 0xE1, 0, 'a'}));
    for (const bool wholeFile : {true, false}) {
        ImportProgress progress;
        Recorder recorder;
        RunCharacterScan(path, wholeFile, 0, progress, recorder);
        ASSERT_EQ(recorder.reports, 1);
        int marked = 0;
        for (const int p : recorder.present)
            marked += p;
        EXPECT_EQ(marked, wholeFile ? 3 : 0);
        EXPECT_EQ(recorder.present[0xE1], wholeFile ? 1 : 0);
    }
    ImportProgress progress;
    // A cancel flag set before the scan makes it end with OnScanCancelled instead of OnScanEnded.
    progress.cancel = 1;
    Recorder recorder;
    RunCharacterScan(path, true, 0, progress, recorder);
    EXPECT_TRUE(recorder.scanCancelled);
    // SourceFileSize converts to false for an empty file and for one that is absent.
    EXPECT_FALSE(SourceFileSize(dir.Write("e.txt", "")));
    EXPECT_FALSE(SourceFileSize(dir / "missing.txt"));
}

TEST(BuiltinLanguages, ImportableAndFolded) {
    // Each shipped language must come back unchanged through EncodeLanguage and ParseLanguage at
    // the fixed file size. Every character that some byte maps to must be typed by at least one
    // key.
    for (const BuiltinLanguage& b : BuiltinLanguages()) {
        const std::string bytes = EncodeLanguage(b.definition);
        EXPECT_EQ(bytes.size(), kLanguageFileSize) << b.name;
        LanguageDefinition back;
        EXPECT_EQ(ParseLanguage(bytes, back), LanguageLoadStatus::Ok) << b.name;
        EXPECT_EQ(back, b.definition) << b.name;
        // Every letter has a character that some key types.
        const ImportedText::Table keys = BuildImportKeyMap(b.definition);
        for (int c = 0; c < 256; ++c) {
            const std::uint8_t t = b.definition.charMap[c];
            if (t != 0) {
                EXPECT_NE(std::find(keys.begin(), keys.end(), t), keys.end()) << b.name << " " << c;
            }
        }
    }
    // Spot checks: English folds capitals onto lowercase and leaves digits out, Greek and Hebrew
    // fold variant forms onto one character, and Hebrew has direction 1.
    const LanguageDefinition english = EnglishLanguage(), greek = GreekLanguage(),
                             hebrew = HebrewLanguage();
    EXPECT_EQ(english.charMap['Q'], 'q');
    EXPECT_EQ(english.charMap['1'], 0);
    EXPECT_EQ(greek.charMap[0xF2], 0xF3); // final sigma
    EXPECT_EQ(greek.charMap[0xD3], 0xF3); // capital sigma
    EXPECT_EQ(greek.charMap[0xDC], 0xE1); // alpha with tonos
    EXPECT_EQ(BuildImportKeyMap(greek)['w'], 0xF3);
    EXPECT_EQ(hebrew.charMap[0xEA], 0xEB); // final kaf
    EXPECT_EQ(hebrew.direction, 1);
    EXPECT_EQ(BuildImportKeyMap(hebrew)['t'], 0xE0);
    EXPECT_EQ(hebrew.font.FaceName(), kHebrewFaceName);
    EXPECT_EQ(greek.font.lfCharSet, 161);

    // A new folder gets the three; a folder that has languages is left as it is.
    test::TempDir dir;
    // EnsureLanguages writes all three into a new folder. After one is removed, a second call
    // leaves the folder as it is and does not restore it.
    ASSERT_TRUE(EnsureLanguages(dir / "lang"));
    for (const char* name : {"english", "greek", "hebrew"})
        EXPECT_TRUE(std::filesystem::exists(LanguagePath(dir / "lang", name))) << name;
    std::filesystem::remove(LanguagePath(dir / "lang", "greek"));
    ASSERT_TRUE(EnsureLanguages(dir / "lang"));
    EXPECT_FALSE(std::filesystem::exists(LanguagePath(dir / "lang", "greek")));
}

} // namespace
} // namespace tavlon
