// An installed copy run by an ordinary user: `cmake --install` to a fresh prefix puts the
// programs, the data, the desktop entry and the icon in place, and the installed tavlon-cli
// reads the corpus from share/tavlon and keeps the user's files in the user's data folder when
// the program folder is read-only, where the next run finds them; the installed desktop program
// starts from the same copy.

#include "support/corpus_test.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

class InstallCorpus : public test::CorpusTest {};

// The installed data folder read-only while the user runs the programs; writable again so the
// test's folder can be removed.
class ReadOnly {
public:
    explicit ReadOnly(fs::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
    }
    ~ReadOnly() { ::chmod(folder_.c_str(), 0755); }

private:
    fs::path folder_;
};

TEST_F(InstallCorpus, AnInstalledCopyRunsForAUserWhoseProgramFolderIsReadOnly) {
    test::TempDir root;
    const fs::path prefix = root / "prefix";
    const auto installed = test::RunProgram(
        TAVLON_CMAKE, {"--install", TAVLON_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

    const fs::path data = prefix / "share" / "tavlon";
    for (const fs::path& path :
         {prefix / "bin" / "tavlon", prefix / "bin" / "tavlon-cli", data / "Tanach.dat",
          data / "Tanach.idx", data / "Bible.dat", data / "Bible.idx",
          prefix / "share" / "applications" / "tavlon.desktop",
          prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "tavlon.svg"})
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_FALSE(fs::is_empty(data / "lang"));

    const ReadOnly readOnly(data);
    const fs::path xdg = root / "xdg";
    const std::map<std::string, std::string> user{
        {"TAVLON_HOME", ""}, {"XDG_DATA_HOME", xdg.string()}, {"HOME", (root / "home").string()}};
    const std::string cli = (prefix / "bin" / "tavlon-cli").string();
    const auto info = test::RunProgram(cli, {"info"}, user);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Verses\t23213 in 39 books\n"), std::string::npos) << info.out;

    // A minimum-skip search over the whole Tanach learns into ELS.dat, which stays for the
    // next run. (A small window keeps the search short.)
    const auto search = test::RunProgram(cli,
                                         {"els", "--keys", "--range", "tanach", "--prescan", "0",
                                          "--width", "10", "--height", "10", "tj", "cs"},
                                         user);
    ASSERT_EQ(search.exitCode, 0) << search.err;
    EXPECT_FALSE(search.out.empty());
    const fs::path cache = xdg / "Tavlon" / "ELS.dat";
    ASSERT_TRUE(fs::is_regular_file(cache)) << search.err;
    EXPECT_FALSE(fs::exists(data / "ELS.dat"));
    const std::string learned = test::ReadFileBytes(cache);
    EXPECT_FALSE(learned.empty());

    // The user's languages start as copies of the shipped ones.
    const auto languages = test::RunProgram(cli, {"languages"}, user);
    EXPECT_EQ(languages.exitCode, 0) << languages.err;
    EXPECT_FALSE(fs::is_empty(xdg / "Tavlon" / "lang"));
    EXPECT_EQ(test::ReadFileBytes(cache), learned);

    // A matrix drawn as a picture: the installed tavlon-cli finds its picture module in
    // lib/tavlon.
    EXPECT_TRUE(fs::is_regular_file(prefix / "lib" / "tavlon" / "tavlon-picture.so"));
    const fs::path picture = root / "matrix.svg";
    const auto drawn = test::RunProgram(cli,
                                        {"els", "--range", "genesis", "--skips", "1:100", "אשר",
                                         "--matrix", "1", "--picture", picture.string()},
                                        user);
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_NE(test::ReadFileBytes(picture).find("<svg"), std::string::npos);

    // The desktop program starts from the same copy: it finds the corpus in share/tavlon, shows
    // its main window and ends cleanly, writing nothing into the program folder.
    std::vector<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        before.push_back(entry.path().string());
    std::map<std::string, std::string> desktop = user;
    desktop["QT_QPA_PLATFORM"] = "offscreen";
    desktop["XDG_CONFIG_HOME"] = (root / "config").string();
    desktop["LSAN_OPTIONS"] = "detect_leaks=0"; // Qt's own start-up allocations are not ours
    const fs::path shot = root / "main.png";
    const auto started = test::RunProgram(
        (prefix / "bin" / "tavlon").string(),
        {"--open", "main", "--screenshot", shot.string(), "--delay", "200"}, desktop);
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_TRUE(fs::is_regular_file(shot));
    std::vector<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        after.push_back(entry.path().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace tavlon
