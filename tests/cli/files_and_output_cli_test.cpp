// tavlon-cli and the files around it: a report written where something other than a file
// stands, a corpus file it cannot read, an output that cannot be written, a folder not named.
// Each case checks what is on disk afterwards as well as the exit code.

#include "support/cli_runner.h"
#include "support/device_node.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/without_read_override.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// The corpus message is checked as the start of stderr, through rfind at position 0, so anything
// the program adds after it does not matter.
constexpr const char* kCorpusMessage =
    "Problem initializing.\nYou should run the setup program again.";

// A short report on the small corpus.
test::ProgramResult WriteReport(const fs::path& home, const fs::path& report) {
    // "crt" is typed with --keys, and the report path goes in as a string, so a path naming a
    // link, a device, a folder or a FIFO reaches the program unchanged.
    return test::RunCli({"gematria-search", "--keys", "crt", "--report", report.string()}, home);
}

// A report counts as whole only if it starts with the RTF header and ends with CRLF and a closing
// brace; an empty or cut-off file fails, and an empty string already fails the first test.
bool IsReport(const std::string& bytes) {
    return bytes.rfind("{\\rtf1\\ansi", 0) == 0 && bytes.size() > 3 &&
           bytes.substr(bytes.size() - 3) == "\r\n}";
}

TEST(FilesCli, ReportTargetsThatAreNotPlainFiles) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make; // what stands at "out/data.rtf"
        int exitCode;
        fs::file_type typeAfter; // of out/data.rtf itself, links not followed
        const char* reportAt;    // where the whole report must be afterwards, if anywhere
    };
    // The link cases must succeed with the link left in place: the report goes to the file behind
    // the link, or creates that file, or goes into the device. The folder case must fail with exit
    // 3 and leave the folder as it was.
    const Case cases[] = {
        {"a link to a file",
         [](const test::TempDir& d) {
             d.Write("out/kept.rtf", "old");
             // A relative link target resolves against the link's own folder, so this link points
             // at out/kept.rtf.
             fs::create_symlink("kept.rtf", d / "out/data.rtf");
         },
         0, fs::file_type::symlink, "out/kept.rtf"},
        {"a link to nothing",
         [](const test::TempDir& d) { fs::create_symlink("made.rtf", d / "out/data.rtf"); }, 0,
         fs::file_type::symlink, "out/made.rtf"},
        {"a link to a character device",
         [](const test::TempDir& d) {
             test::MakeCharacterDevice(d / "out", "null");
             // A relative target again, so the link points at the device node made in out just
             // above.
             fs::create_symlink("null", d / "out/data.rtf");
         },
         0, fs::file_type::symlink, nullptr},
        {"a folder",
         [](const test::TempDir& d) {
             fs::create_directory(d / "out/data.rtf");
             // A file inside the folder shows that a failed write neither removed nor replaced the
             // folder's contents.
             d.Write("out/data.rtf/inside", "kept");
         },
         3, fs::file_type::directory, nullptr},
    };
    // Each case gets a fresh program folder, because every maker changes out/data.rtf in its own
    // way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir home;
        test::WriteMiniCorpus(home.Path(), test::SampleVerses());
        // The out folder has to exist before make runs, since every maker writes inside it.
        fs::create_directory(home / "out");
        c.make(home);
        const auto r = WriteReport(home.Path(), home / "out/data.rtf");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // symlink_status does not follow links, so a link replaced by a plain file would show up
        // here as regular.
        EXPECT_EQ(fs::symlink_status(home / "out/data.rtf").type(), c.typeAfter);
        // The device and folder cases have no file that holds the report, so their reportAt is
        // null.
        if (c.reportAt) {
            EXPECT_TRUE(IsReport(test::ReadFileBytes(home / c.reportAt)));
        }
        // Only the device case makes out/null: it must still be a character device, and must not
        // have become a regular file in its place.
        if (fs::exists(fs::symlink_status(home / "out/null"))) {
            EXPECT_TRUE(fs::is_character_file(fs::status(home / "out/null")));
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(home / "out/null")));
        }
        if (fs::is_directory(fs::symlink_status(home / "out/data.rtf"))) {
            EXPECT_EQ(test::ReadFileBytes(home / "out/data.rtf/inside"), "kept");
        }
        // A failing write must say so on stderr, not just return the code.
        if (c.exitCode != 0) {
            EXPECT_NE(r.err.find("The report was not written"), std::string::npos) << r.err;
        }
    }

    // A FIFO gets the report and stays a FIFO. The reader is open before the program starts,
    // so nothing waits; a report that missed the FIFO fails the test instead of hanging it.
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), test::SampleVerses());
    const fs::path fifo = home / "report.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return at once even though no writer exists yet.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto r = WriteReport(home.Path(), fifo);
    // The program has exited by now, so its report waits in the pipe, and one read of up to 65536
    // bytes collects it.
    std::string received(1 << 16, '\0');
    // If nothing was written, read returns 0 or -1, received ends up empty, and IsReport fails
    // instead of the test blocking.
    const ssize_t got = read(reader, received.data(), received.size());
    close(reader);
    received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(IsReport(received)) << received;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

TEST(FilesCli, AnUnreadableCorpusFileIsTheCorpusMessage) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& text);
        // Mode none on a file stops only a process that lacks the power to read any file, so this
        // case runs through RunWithoutReadOverride, and the test is skipped when that is not
        // possible.
        bool unreadable; // run where a file's mode stops the program
    } cases[] = {
        {"a folder",
         [](const fs::path& p) {
             // The file is removed first, because create_directory would do nothing while a file
             // with that name is still there.
             fs::remove(p);
             fs::create_directory(p);
         },
         false},
        {"a file nobody may read", [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
         true},
    };
    // Each of these commands needs the corpus, so each one must stop at the same corpus message.
    const std::vector<std::vector<std::string>> commands = {
        {"verse", "1", "1", "1"},
        {"els", "--keys", "crt", "--range", "tanach"},
        {"concordance", "--en", "earth"},
    };
    for (const Case& c : cases) {
        // Tanach.dat and Bible.dat are each broken alone, in a fresh folder, so that a failure
        // traces back to one file.
        for (const char* text : {"Tanach.dat", "Bible.dat"}) {
            test::TempDir home;
            test::WriteMiniCorpus(home.Path(), test::SampleVerses());
            c.make(home / text);
            for (const auto& args : commands) {
                SCOPED_TRACE(std::string(c.what) + " as " + text + ": " + args[0]);
                test::ProgramResult r;
                auto run = [&] { r = test::RunCli(args, home.Path()); };
                if (!c.unreadable)
                    run();
                else if (!test::RunWithoutReadOverride(run))
                    GTEST_SKIP() << "cannot run the program without the power to read any file";
                // Exit 2 marks a corpus problem; nothing at all may reach stdout before the
                // failure.
                EXPECT_EQ(r.exitCode, 2) << r.err;
                EXPECT_EQ(r.err.rfind(kCorpusMessage, 0), 0u) << r.err;
                EXPECT_TRUE(r.out.empty()) << r.out;
            }
            // Afterwards the broken file keeps its kind: the program did not repair it or put a
            // file in place of the folder.
            EXPECT_EQ(fs::symlink_status(home / text).type(),
                      c.unreadable ? fs::file_type::regular : fs::file_type::directory);
        }
    }
}

TEST(FilesCli, AnOutputThatCannotBeWrittenIsAFailure) {
    // Every write to /dev/full fails, which makes it a dependable output that cannot be written.
    if (!fs::is_character_file(fs::status("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), test::SampleVerses());
    // help and --version need no corpus, so they check that the write failure is caught even off
    // the search path.
    const std::vector<std::vector<std::string>> commands = {
        {"verse", "1", "1", "1", "--home", home.Path().string()},
        {"locate", "9", "--home", home.Path().string()},
        {"info", "--home", home.Path().string()},
        {"help"},
        {"--version"},
    };
    for (const auto& args : commands) {
        // Stdout goes to /dev/full, and TAVLON_HOME is passed as an empty value.
        const auto r = test::RunProgram(TAVLON_CLI_PATH, args, {{"TAVLON_HOME", ""}}, "/dev/full");
        // Exit 3 marks an output that could not be written, as it does for reports.
        EXPECT_EQ(r.exitCode, 3) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("the output could not be written"), std::string::npos)
            << args[0] << ": " << r.err;
    }
    // The desktop program's text answers too.
    for (const char* flag : {"--version", "--help"}) {
        // A normal run first proves the flag exits 0, so the 3 below comes from the failed write
        // alone.
        EXPECT_EQ(test::RunProgram(TAVLON_DESKTOP_PATH, {flag}, {}).exitCode, 0) << flag;
        const auto r = test::RunProgram(TAVLON_DESKTOP_PATH, {flag}, {}, "/dev/full");
        EXPECT_EQ(r.exitCode, 3) << flag;
        EXPECT_NE(r.err.find("standard output could not be written"), std::string::npos) << r.err;
    }
}

// Writing the shipped languages never replaces one the user edited, unless asked to.
TEST(FilesCli, LanguagesWriteOnlyWhatIsMissingUnlessForced) {
    test::TempDir home;
    fs::create_directories(home / "out");
    // This stands for a language file the user edited, which the first write must leave alone.
    home.Write("out/greek.lng", "my edits");
    auto r = test::RunCli({"languages", "--write", (home / "out").string()}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::ReadFileBytes(home / "out/greek.lng"), "my edits");
    EXPECT_TRUE(fs::exists(home / "out/english.lng"));
    EXPECT_TRUE(fs::exists(home / "out/hebrew.lng"));
    // stderr names each file it kept and points to --force.
    EXPECT_NE(r.err.find("greek.lng (--force replaces them)"), std::string::npos) << r.err;
    // English is saved now, so the forced write can be checked to give the same shipped contents.
    const std::string english = test::ReadFileBytes(home / "out/english.lng");

    r = test::RunCli({"languages", "--write", (home / "out").string(), "--force"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_NE(test::ReadFileBytes(home / "out/greek.lng"), "my edits");
    EXPECT_EQ(test::ReadFileBytes(home / "out/english.lng"), english);
}

TEST(FilesCli, LanguagesRefuseAnEmptyFolderName) {
    test::TempDir home;
    // An empty folder name could end up meaning the current folder, so the test looks there for a
    // stray write.
    const fs::path here = fs::current_path();
    const bool hadEnglish = fs::exists(here / "english.lng");
    const auto r = test::RunCli({"languages", "--write", ""}, home.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--write needs a folder name"), std::string::npos) << r.err;
    // Only when english.lng was absent before can its presence prove a write; the cleanup then
    // removes what a failing run left behind.
    if (!hadEnglish) {
        EXPECT_FALSE(fs::exists(here / "english.lng"));
        for (const char* name : {"english.lng", "greek.lng", "hebrew.lng"})
            fs::remove(here / name); // what a failing run left in the test's folder
    }
}

} // namespace
} // namespace tavlon
