// Where the program's files live: the data in the program folder, the user's own files beside
// it when it is writable and in the desktop's data folder when it is not, and one folder for
// everything when --home or TAVLON_HOME names one.

#include "base/program_dir.h"
#include "corpus/corpus_files.h"
#include "files/program_files.h"
#include "import/language_definition.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// A folder made read-only for the test and writable again before it is removed.
class ReadOnly {
public:
    explicit ReadOnly(fs::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
    }
    ~ReadOnly() { ::chmod(folder_.c_str(), 0755); }

private:
    fs::path folder_;
};

// An installed copy: bin/ with nothing but programs, share/tavlon with the corpus and the
// languages that came with it.
struct Installed {
    test::TempDir root;
    fs::path bin = root / "bin";
    fs::path data = root / "share" / "tavlon";
    fs::path xdg = root / "xdg";
    fs::path home = root / "home";

    Installed() {
        fs::create_directories(bin);
        fs::create_directories(data / kLanguageFolder);
        WriteFile(data / kTanachDat, "corpus");
        WriteFile(data / kLanguageFolder / "Greek.lng", "shipped");
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ProgramLocation Location() const {
        return {std::nullopt, nullptr, xdg.c_str(), home.c_str(), bin};
    }
};

TEST(ProgramFiles, FolderWritableFollowsThePermissionBitsEvenForRoot) {
    test::TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    const fs::path file = dir.Write("file", "x");
    ReadOnly readOnly(locked);
    EXPECT_TRUE(FolderWritable(dir.Path()));
    EXPECT_FALSE(FolderWritable(locked));
    EXPECT_FALSE(FolderWritable(dir / "missing"));
    EXPECT_FALSE(FolderWritable(file));
}

TEST(ProgramFiles, UserDataDirFollowsTheDesktopRules) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    for (const Case& c : {Case{"/x/data", "/home/u", "/x/data/Tavlon"},
                          Case{nullptr, "/home/u", "/home/u/.local/share/Tavlon"},
                          Case{"", "/home/u", "/home/u/.local/share/Tavlon"},
                          Case{"relative/data", "/home/u", "/home/u/.local/share/Tavlon"},
                          Case{nullptr, nullptr, {}}})
        EXPECT_EQ(UserDataDir(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

TEST(ProgramFiles, AWritableBuildFolderHoldsEverything) {
    test::TempDir build;
    build.Write(kTanachDat, "corpus");
    const ProgramFiles files = LocateProgramFiles(
        {std::nullopt, nullptr, "/nonexistent/xdg", "/nonexistent", build.Path()});
    EXPECT_EQ(files.Home(), build.Path());
    EXPECT_EQ(files.UserFolder(), build.Path());
    EXPECT_EQ(files.MinSkipCache(), build / "ELS.dat");
    EXPECT_EQ(files.Dictionary(), build / "diction.ehd");
    EXPECT_FALSE(fs::exists("/nonexistent/xdg"));
}

TEST(ProgramFiles, AnInstalledCopyReadsItsDataFromShare) {
    Installed installed;
    // Writable (a copy installed into the user's own prefix): the user's files stay with it.
    const ProgramFiles files = LocateProgramFiles(installed.Location());
    EXPECT_EQ(files.Home(), installed.data);
    EXPECT_EQ(files.TanachDat(), installed.data / kTanachDat);
    EXPECT_EQ(files.MinSkipCache(), installed.data / "ELS.dat");
    EXPECT_FALSE(fs::exists(installed.xdg));
}

TEST(ProgramFiles, AReadOnlyProgramFolderSendsTheUsersFilesToTheDataFolder) {
    Installed installed;
    ReadOnly readOnly(installed.data);
    const fs::path user = installed.xdg / "Tavlon";
    {
        const ProgramFiles files = LocateProgramFiles(installed.Location());
        EXPECT_EQ(files.Home(), installed.data);
        EXPECT_EQ(files.TanachDat(), installed.data / kTanachDat);
        EXPECT_EQ(files.UserFolder(), user);
        EXPECT_FALSE(fs::exists(user)) << "made only when a user file is asked for";
        EXPECT_EQ(files.MinSkipCache(), user / "ELS.dat");
        EXPECT_EQ(files.ImportIndex().parent_path(), files.ImportsFolder());
        EXPECT_EQ(files.ImportsFolder().parent_path(), user);
        EXPECT_EQ(files.Dictionary(), user / "diction.ehd");
        EXPECT_EQ(files.LanguagesFolder(), user / kLanguageFolder);
        EXPECT_TRUE(fs::is_directory(user));
        EXPECT_EQ(test::ReadFileBytes(user / kLanguageFolder / "Greek.lng"), "shipped");
    }
    // A language the user edited is theirs: the next start does not copy over it.
    Installed::WriteFile(user / kLanguageFolder / "Greek.lng", "edited");
    const ProgramFiles again = LocateProgramFiles(installed.Location());
    EXPECT_EQ(again.LanguagesFolder(), user / kLanguageFolder);
    EXPECT_EQ(test::ReadFileBytes(user / kLanguageFolder / "Greek.lng"), "edited");
}

// The languages shipped read-only become the user's own, writable copies; a copy an earlier
// version made read-only, and so empty, is repaired.
TEST(ProgramFiles, TheUsersLanguagesAreTheirsToEditWhateverTheProgramFoldersMode) {
    for (const bool madeWronglyBefore : {false, true}) {
        SCOPED_TRACE(madeWronglyBefore ? "repaired" : "first copy");
        Installed installed;
        const fs::path user = installed.xdg / "Tavlon";
        if (madeWronglyBefore)
            fs::create_directories(user / kLanguageFolder);
        ::chmod((installed.data / kLanguageFolder / "Greek.lng").c_str(), 0444);
        ::chmod((installed.data / kLanguageFolder).c_str(), 0555);
        if (madeWronglyBefore)
            ::chmod((user / kLanguageFolder).c_str(), 0555);
        {
            ReadOnly readOnly(installed.data);
            const ProgramFiles files = LocateProgramFiles(installed.Location());
            const fs::path own = files.LanguagesFolder();
            EXPECT_EQ(test::ReadFileBytes(own / "Greek.lng"), "shipped");
            EXPECT_NE(fs::status(own).permissions() & fs::perms::owner_write, fs::perms::none);
            EXPECT_NE(fs::status(own / "Greek.lng").permissions() & fs::perms::owner_write,
                      fs::perms::none);
            // What the user can write, the user writes: an import can add a language.
            Installed::WriteFile(own / "Mine.lng", "new");
            EXPECT_EQ(test::ReadFileBytes(own / "Mine.lng"), "new");
        }
        ::chmod((installed.data / kLanguageFolder).c_str(), 0755);
    }
}

TEST(ProgramFiles, HomeNamesOneFolderForEverythingEvenWhenReadOnly) {
    Installed installed;
    ReadOnly readOnly(installed.data);
    const std::string named = installed.data.string();
    for (const ProgramLocation& location :
         {ProgramLocation{named, nullptr, installed.xdg.c_str(), nullptr, installed.bin},
          ProgramLocation{std::nullopt, named.c_str(), installed.xdg.c_str(), nullptr,
                          installed.bin}}) {
        const ProgramFiles files = LocateProgramFiles(location);
        EXPECT_EQ(files.Home(), installed.data);
        EXPECT_EQ(files.UserFolder(), installed.data);
        EXPECT_EQ(files.MinSkipCache(), installed.data / "ELS.dat");
        EXPECT_EQ(files.LanguagesFolder(), installed.data / kLanguageFolder);
    }
    EXPECT_FALSE(fs::exists(installed.xdg));
}

// The report goes to the documents folder, where a user looks for it, not to the program
// folder; without a documents folder that exists, to the user's own folder.
TEST(ProgramFiles, TheReportGoesToTheDocumentsFolder) {
    Installed installed;
    ProgramFiles files = LocateProgramFiles(installed.Location());
    const fs::path userFolder = files.UserFolder();
    EXPECT_EQ(files.ReportFile(), userFolder / kReportFileName);
    const fs::path documents = installed.root / "Documents";
    files.SetDocumentsFolder(documents);
    EXPECT_EQ(files.ReportFile(), userFolder / kReportFileName); // not there yet
    fs::create_directories(documents);
    EXPECT_EQ(files.ReportFile(), documents / kReportFileName);
}

} // namespace
} // namespace tavlon
