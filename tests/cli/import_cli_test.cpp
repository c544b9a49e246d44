// Importing a text from the terminal and searching it: import, imports, source, languages and
// els --imported on a temporary program folder.

#include "import/code_page.h"

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace tavlon {
namespace {

// Every test gets the sample corpus in its own program folder and a separate folder for the source
// texts, so an import never reads from the folder it writes to.
class ImportCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    // Imports a text of the given words; its base name.
    std::string Import(const std::string& title, const std::string& words) {
        // Every call writes t.txt again, so each import reads only its own words.
        const auto source = sources.Write("t.txt", words);
        const auto r = test::RunCli(
            {"import", source.string(), "--language", "english", "--title", title}, home.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The base name is the seven characters after the first blank of "letters baseName", so
        // this relies on base names being exactly seven characters long.
        return r.out.substr(r.out.find(' ') + 1, 7); // "letters baseName\n"
    }
    std::filesystem::path Library() const { return home.Path() / "imports" / "index.imp"; }
    test::TempDir home;
    test::TempDir sources;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ImportCli, GreekTextImportedAndFoundByEls) {
    // Windows-1253, as a Greek text file of that system would be; capitals, accents and the
    // final sigma count as the plain letters.
    const auto greek = Utf8ToCodePage("Ἐν ἀρχῇ\r\nἦν ὁ Λόγος, καὶ ὁ λόγος ἦν", 161);
    // The polytonic accents have no place in the code page, so the conversion gives no value; the
    // monotonic text below converts.
    ASSERT_FALSE(greek.has_value()); // polytonic letters are not in the code page
    const auto text = Utf8ToCodePage("Εν αρχή\r\nην ο Λόγος, και ο λόγος ην", 161);
    ASSERT_TRUE(text.has_value());
    const auto source = sources.Write("john.txt", *text);

    auto r = test::RunCli({"import", source.string(), "--language", "greek", "--title", "John 1"},
                          home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "25 ");

    r = test::RunCli({"imports"}, home.Path());
    // Each line is the index, the title, the letter count and the reading direction.
    EXPECT_EQ(r.out, "0\tJohn 1\t25\tleft to right\n");

    // Typed as the user writes it: capital, accent and final sigma all fold.
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:3", "--full", "ΛΌΓΟΣ"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')).substr(0, 4), "2:4\t");
    EXPECT_NE(r.out.find("\n2:13\t"), std::string::npos) << r.out;

    // source prints the line from the text as imported, with its accents, capitals and
    // punctuation.
    r = test::RunCli({"source", "0", "2"}, home.Path());
    EXPECT_EQ(r.out, "ην ο Λόγος, και ο λόγος ην\n");

    const std::string report = (home.Path() / "data.rtf").string();
    r = test::RunCli(
        {"els", "--imported", "0", "--skips", "1:1", "--full", "λογος", "--report", report},
        home.Path());
    // A report on an imported text names the text by its title.
    EXPECT_NE(test::ReadFileBytes(report).find("Imported text title: John 1"), std::string::npos);

    r = test::RunCli({"imports", "remove", "0"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "");
}

TEST_F(ImportCli, SkipCharactersAreTypedInTheLanguagesLetters) {
    const auto text = Utf8ToCodePage("Εν αρχή ην\r\nκαι ο λόγος ην", 161);
    ASSERT_TRUE(text.has_value());
    const auto source = sources.Write("john.txt", *text);

    // "ο" ends line 2 after "και": 8 letters of line 1 and 3 of line 2.
    auto r = test::RunCli(
        {"import", source.string(), "--language", "greek", "--title", "John", "--skip", "ο"},
        home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "11 ");

    // A character the Greek code page cannot hold is refused, and nothing is imported.
    r = test::RunCli(
        {"import", source.string(), "--language", "greek", "--title", "John 2", "--skip", "א"},
        home.Path());
    // The refusal names the character and the code page, and it comes before anything is stored.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "--skip: 'א'") && Has(r.err, "CP1253")) << r.err;
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "0\tJohn\t11\tleft to right\n");
}

TEST_F(ImportCli, EnglishWithFiltersAndRefusals) {
    const auto source = sources.Write("t.txt", "The Cat sat\nx\nOn the mat THE end\n");
    // The shipped languages are listed by name, in sorted order.
    EXPECT_EQ(test::RunCli({"languages"}, home.Path()).out, "english\ngreek\nhebrew\n");

    auto r = test::RunCli({"import", source.string(), "--language", "english", "--title", "Cats",
                           "--min-letters", "2"},
                          home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "23 ");
    // Line 2 is left out of the letters but still counts as a line.
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "the"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("1:1\t", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n3:3\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n3:9\t"), std::string::npos) << r.out;

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each refusal exits with 1 and names its reason on stderr; none of them may add to the
    // library.
    const std::vector<Case> cases = {
        {{"import", source.string(), "--language", "english", "--title", "T", "--first", "0"},
         "greater than 0"},
        {{"import", source.string(), "--language", "klingon", "--title", "T"}, "Unknown language"},
        {{"import", source.string(), "--language", "english"}, "Please enter a title."},
        {{"import", (sources / "missing").string(), "--language", "english", "--title", "T"},
         "Problem loading file. Please recheck name"},
        {{"els", "--imported", "5", "ab"}, "There is no imported text 5"},
        {{"els", "--imported", "0", "αβ"}, "is not a word of the imported text's letters"},
        {{"source", "0", "4"}, "There is no line 4"},
    };
    for (const Case& c : cases) {
        r = test::RunCli(c.args, home.Path());
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "0\tCats\t23\tleft to right\n");
}

TEST_F(ImportCli, ReadingTheLibraryNeverWritesIt) {
    // Cats has 9+8 = 17 letters.
    Import("Cats", "The Cat sat\nOn the mat\n");
    const std::string dogs = Import("Dogs", "A dog ran\n");
    // The second text's letters are gone: it is listed, marked, and kept in the file.
    std::filesystem::remove(home.Path() / "imports" / (dogs + ".dat"));
    // The library's bytes and modification time are kept, so any rewrite by a reading command
    // would show.
    const std::string before = test::ReadFileBytes(Library());
    const auto written = std::filesystem::last_write_time(Library());

    auto r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A text whose files are gone is still listed, with "files missing" as a last field.
    EXPECT_EQ(r.out, "0\tCats\t17\tleft to right\n1\tDogs\t7\tleft to right\tfiles missing\n");
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "cat"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = test::RunCli({"source", "0", "2"}, home.Path());
    EXPECT_EQ(r.out, "On the mat\n");
    // Searching or reading the text whose files are gone fails with exit 3, while the other text
    // keeps working.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"els", "--imported", "1", "--full", "dog"},
          std::vector<std::string>{"source", "1", "1"}}) {
        r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(args);
        EXPECT_TRUE(Has(r.err, "The files of imported text 1 are missing")) << r.err;
    }
    EXPECT_EQ(test::ReadFileBytes(Library()), before);
    EXPECT_EQ(std::filesystem::last_write_time(Library()), written);

    // A damaged end: the texts before the damage are listed and searched, the damage is said,
    // and neither an import nor a removal writes over the file.
    const std::string damaged = before + std::string("\x05\0\0", 3);
    std::ofstream(Library(), std::ios::binary | std::ios::trunc) << damaged;
    // Lists the imports folder, so the test can tell whether a refused import left any file
    // behind.
    auto imported = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(home.Path() / "imports"))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> files = imported();
    r = test::RunCli({"imports"}, home.Path());
    // The entries before the damage are still printed, but the exit code reports the damage.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "0\tCats\t17\tleft to right");
    EXPECT_TRUE(Has(r.err, "is damaged")) << r.err;
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "cat"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto source = sources.Write("new.txt", "new words\n");
    // Import and remove would each have to rewrite the library, so both are refused while it is
    // damaged.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", source.string(), "--language", "english", "--title",
                                   "New"},
          std::vector<std::string>{"imports", "remove", "0"}}) {
        r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(args);
        EXPECT_TRUE(Has(r.err, "is damaged")) << r.err;
    }
    EXPECT_EQ(test::ReadFileBytes(Library()), damaged);
    EXPECT_EQ(imported(), files);
}

TEST_F(ImportCli, LibraryThatCannotBeReadIsNeitherListedNorReplaced) {
    // Each state: the listing and the import fail with the reason, and index.imp keeps its kind
    // and its bytes; the import leaves no file of its text behind.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    } cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
         "not a regular file"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"over the size limit",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary) << std::string("\x01\0\0\0", 4);
             // A 4-byte file is extended to 65 MiB; the extension is sparse, so it takes no disk
             // space.
             std::filesystem::resize_file(p, std::uintmax_t(65) << 20); // sparse
         },
         "file too large"},
    };
    const auto source = sources.Write("t.txt", "The cat sat\n");
    for (const Case& c : cases) {
        test::TempDir folder;
        test::WriteMiniCorpus(folder.Path(), test::SampleVerses());
        const std::filesystem::path library = folder.Path() / "imports" / "index.imp";
        std::filesystem::create_directories(library.parent_path());
        c.make(library);
        // The kind and size are recorded before the runs, so the checks after them can show the
        // library untouched.
        const auto type = std::filesystem::symlink_status(library).type();
        const std::uintmax_t size =
            type == std::filesystem::file_type::regular ? std::filesystem::file_size(library) : 0;
        // Both the listing and an import must fail with the reason, print nothing on stdout, and
        // exit with 3.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"imports"},
              std::vector<std::string>{"import", source.string(), "--language", "english",
                                       "--title", "T"}}) {
            const auto r = test::RunCli(args, folder.Path());
            EXPECT_EQ(r.exitCode, 3) << c.what << " " << ::testing::PrintToString(args);
            EXPECT_TRUE(Has(r.err, c.message)) << c.what << ": " << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
        EXPECT_EQ(std::filesystem::symlink_status(library).type(), type) << c.what;
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(std::filesystem::file_size(library), size) << c.what;
        }
        // Only index.imp may remain, which shows the import left no letters or index file of its
        // text behind.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(library.parent_path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"index.imp"}) << c.what;
    }
}

TEST_F(ImportCli, TwoImportsAtOnceKeepBothEntries) {
    constexpr int kRounds = 5;
    const auto first = sources.Write("a.txt", "The cat sat\n");
    const auto second = sources.Write("b.txt", "A dog ran\n");
    // The shipped languages are written into the program folder before the imports start.
    ASSERT_EQ(test::RunCli({"languages"}, home.Path()).exitCode, 0);
    std::set<std::string> titles;
    for (int round = 0; round < kRounds; ++round) {
        test::ProgramResult a, b;
        const std::string ta = "A" + std::to_string(round), tb = "B" + std::to_string(round);
        // B's import runs on another thread while A's runs on this one, so the two processes
        // update the library at the same time.
        std::thread other([&] {
            b = test::RunCli({"import", second.string(), "--language", "english", "--title", tb},
                             home.Path());
        });
        a = test::RunCli({"import", first.string(), "--language", "english", "--title", ta},
                         home.Path());
        other.join();
        EXPECT_EQ(a.exitCode, 0) << a.err;
        EXPECT_EQ(b.exitCode, 0) << b.err;
        titles.insert(ta);
        titles.insert(tb);
    }
    const auto r = test::RunCli({"imports"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The title is the second tab-separated field of each line; one lost update would leave a
    // title out.
    std::set<std::string> listed;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        listed.insert(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
        EXPECT_FALSE(Has(line, "files missing")) << line;
    }
    // All ten titles from the five rounds must be listed, each with its files present.
    EXPECT_EQ(listed, titles);
}

TEST_F(ImportCli, ShortLineIndexAndControlCharactersInTitles) {
    // A title is shown without the terminal codes it holds.
    const std::string base =
        Import("Red \x1B[31mcat\x1B]0;owned\x07\tx", "The cat sat\nOn the mat\n");
    auto r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.out, "0\tRed \xEF\xBF\xBD[31mcat\xEF\xBF\xBD]0;owned\xEF\xBF\xBD\xEF\xBF\xBDx\t17\t"
                     "left to right\n");

    // An .idx cut short: the text is damaged, not a list of results without locations.
    const auto idx = home.Path() / "imports" / (base + ".idx");
    const std::string whole = test::ReadFileBytes(idx);
    // The index file of the two-line text is 16 bytes long; keeping only its first 8 makes it too
    // short.
    ASSERT_EQ(whole.size(), 16u);
    std::ofstream(idx, std::ios::binary | std::ios::trunc) << whole.substr(0, 8);
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "mat"}, home.Path());
    // A short index is reported as damage, with exit 3 and nothing on stdout.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(Has(r.err, "The text is damaged")) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

} // namespace
} // namespace tavlon
