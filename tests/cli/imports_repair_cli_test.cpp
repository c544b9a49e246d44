// The library from the terminal when it is damaged or lists texts whose files are gone:
// imports --repair, and imports remove on a missing text.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

class ImportsRepairCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    // Imports a text of the given words; its base name.
    std::string Import(const std::string& title, const std::string& words) {
        const auto source = sources.Write("t.txt", words);
        const auto r = test::RunCli(
            {"import", source.string(), "--language", "english", "--title", title}, home.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(r.out.find(' ') + 1, 7); // "letters baseName\n"
    }
    fs::path Folder() const { return home.Path() / "imports"; }
    fs::path Library() const { return Folder() / "index.imp"; }
    // The copies of damaged libraries in the folder.
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> copies;
        for (const auto& e : fs::directory_iterator(Folder()))
            if (e.path().filename().string().rfind("index.imp.damaged-", 0) == 0)
                copies.push_back(e.path());
        return copies;
    }
    test::TempDir home;
    test::TempDir sources;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ImportsRepairCli, RepairKeepsTheReadableTextsAndTheDamagedFile) {
    Import("Cats", "The Cat sat\nOn the mat\n");
    Import("Dogs", "A dog ran\n");
    const std::string damaged = test::ReadFileBytes(Library()) + std::string("\x05\0\0", 3);
    std::ofstream(Library(), std::ios::binary | std::ios::trunc) << damaged;

    auto r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(Has(r.err, "is damaged") && Has(r.err, "imports --repair")) << r.err;
    EXPECT_TRUE(Copies().empty()); // listing changes nothing

    r = test::RunCli({"imports", "--repair"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(Has(r.out, "repaired") && Has(r.out, "2 texts") && Has(r.out, Copies()[0].string()))
        << r.out;
    EXPECT_EQ(test::ReadFileBytes(Copies()[0]), damaged);

    // Sound again: listed whole, and it takes a new text.
    const std::string listed = "0\tCats\t17\tleft to right\n1\tDogs\t7\tleft to right\n";
    r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, listed);
    Import("Owls", "An owl\n");
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, listed + "2\tOwls\t5\tleft to right\n");

    // A sound library is left as it is.
    const std::string sound = test::ReadFileBytes(Library());
    r = test::RunCli({"imports", "--repair"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "not damaged")) << r.out;
    EXPECT_EQ(test::ReadFileBytes(Library()), sound);
    EXPECT_EQ(Copies().size(), 1u);

    r = test::RunCli({"imports", "remove", "0", "--repair"}, home.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(test::ReadFileBytes(Library()), sound);

    // A library that cannot be read at all is not repaired, and says why.
    fs::remove(Library());
    fs::create_directory(Library());
    r = test::RunCli({"imports", "--repair"}, home.Path());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(Has(r.err, "could not be read") && Has(r.err, "not a regular file")) << r.err;
}

TEST_F(ImportsRepairCli, TextWhoseFilesAreGoneIsListedAndRemoved) {
    const std::string cats = Import("Cats", "The Cat sat\nOn the mat\n");
    Import("Dogs", "A dog ran\n");
    fs::remove(Folder() / (cats + ".dat"));

    auto r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0\tCats\t17\tleft to right\tfiles missing\n1\tDogs\t7\tleft to right\n");
    EXPECT_TRUE(Has(r.err, "1 text has lost its files") && Has(r.err, "imports remove INDEX"))
        << r.err;

    r = test::RunCli({"imports", "remove", "0"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.out, "0\tDogs\t7\tleft to right\n");
    EXPECT_EQ(r.err, "");
    for (const char* extension : {".org", ".idx"})
        EXPECT_FALSE(fs::exists(Folder() / (cats + extension))) << extension;
}

} // namespace
} // namespace tavlon
