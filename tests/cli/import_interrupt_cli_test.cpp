// tavlon-cli import stopped part way: Ctrl-C and SIGTERM cancel it and take its files back; what
// a killed import or save leaves is removed by the next imports or import, which says so once.

#include "support/cli_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tavlon {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class ImportInterruptCli : public ::testing::Test {
protected:
    // A source of a gigabyte that takes no room (a line of words, then a sparse run of zero
    // bytes): the import is still copying it when the test stops it.
    ImportInterruptCli() {
        fs::resize_file(sources.Write("big.txt", "in the beginning\n"), std::uintmax_t(1) << 30);
    }

    // Starts the import of the big source with standard error in a file, and returns once it
    // is writing its copy.
    void StartBigImport() {
        std::vector<std::string> args = {TAVLON_CLI_PATH, "import",  (sources / "big.txt").string(),
                                         "--language",    "english", "--title",
                                         "Big",           "--home",  home.Path().string()};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TAVLON_HOME=", 12) != 0)
                env.push_back(*e);
        env.push_back(nullptr);
        const std::string errPath = (sources / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const int spawned =
            posix_spawn(&pid_, TAVLON_CLI_PATH, &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error(std::string("cannot start tavlon-cli: ") +
                                     std::strerror(spawned));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!Copying()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the import never began";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Sends signal and returns the exit code (128 + the signal when it killed the program).
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Err() const { return test::ReadFileBytes(sources / "err.txt"); }
    ~ImportInterruptCli() override {
        if (pid_ > 0)
            Stop(SIGKILL);
    }

    fs::path Imports() const { return home.Path() / "imports"; }
    // Part of the source copied: the import is under way, not finished.
    bool Copying() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Imports(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".org.part") && fs::file_size(e.path(), ec) > 0 && !ec)
                return true;
        }
        return false;
    }

    test::TempDir home;
    test::TempDir sources;
    pid_t pid_ = -1;
};

TEST_F(ImportInterruptCli, ASignalCancelsTheImportAndLeavesNothing) {
    const std::pair<int, int> signals[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& [signal, exitCode] : signals) {
        ASSERT_NO_FATAL_FAILURE(StartBigImport());
        EXPECT_EQ(Stop(signal), exitCode) << Err();
        EXPECT_EQ(Err(), "Import cancelled.\n");
        // Its files are gone and the library has no entry; only the library's lock file stays.
        EXPECT_EQ(Names(Imports()), std::set<std::string>{"index.imp.lock"}) << signal;
    }
}

TEST_F(ImportInterruptCli, WhatKilledWorkLeftIsRemovedByTheNextCommand) {
    // A killed import leaves its files; the listing removes them and says how much that was.
    ASSERT_NO_FATAL_FAILURE(StartBigImport());
    EXPECT_EQ(Stop(SIGKILL), 128 + SIGKILL);
    EXPECT_GT(Names(Imports()).size(), 1u);
    auto r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Said once, with the size: some kilobytes or megabytes of the copy.
    EXPECT_TRUE(r.err.starts_with("Removed 1 unfinished import (") &&
                (r.err.ends_with(" KB).\n") || r.err.ends_with(" MB).\n")) &&
                Count(r.err, "\n") == 1)
        << r.err;
    EXPECT_EQ(Names(Imports()), std::set<std::string>{"index.imp.lock"});
    r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.err, "");

    // A finished text, then leftovers planted beside it: an import removed part way, and the
    // temporary files of saves of the library and of the cache killed before their rename.
    const auto source = sources.Write("cats.txt", "The cat sat\n");
    r = test::RunCli({"import", source.string(), "--language", "english", "--title", "Cats"},
                     home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::set<std::string> finished = Names(Imports());
    for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, std::size_t>>{
             {"imports/impBEEF.org", 0},
             {"imports/impBEEF.org.part", 2048},
             {"imports/impBEEF.idx.part", 8},
             {"imports/index.imp.tmp1234-0-0", 500},
             {"ELS.dat.tmp77-3-1", 1000},
         })
        home.Write(name, std::string(bytes, 'x'));

    r = test::RunCli({"import", source.string(), "--language", "english", "--title", "Again"},
                     home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "Removed 1 unfinished import and 2 unfinished saves (3.5 KB).\n");
    std::set<std::string> now = Names(Imports());
    for (const std::string& name : finished)
        EXPECT_EQ(now.erase(name), 1u) << name; // the finished text is all there
    EXPECT_EQ(now.size(), 3u);                  // with the new one's three files
    EXPECT_FALSE(fs::exists(home / "ELS.dat.tmp77-3-1"));
    r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.out, "0\tCats\t9\tleft to right\n1\tAgain\t9\tleft to right\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ImportInterruptCli, SourcesThatCannotBeImportedSayWhy) {
    const struct {
        const char* name;
        std::string bytes; // none: a folder of that name
        const char* message;
    } cases[] = {
        {"empty.txt", "", "The file is empty."},
        {"digits.txt", "12 34\n", "No letters of the language english were found in the file."},
        {"folder", "-", "It is a folder, not a file."},
    };
    for (const auto& c : cases) {
        const fs::path path = sources / c.name;
        if (c.bytes == "-")
            fs::create_directory(path);
        else
            sources.Write(c.name, c.bytes);
        const auto r = test::RunCli(
            {"import", path.string(), "--language", "english", "--title", "T"}, home.Path());
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), std::string(c.message) + "\n") << r.err;
        EXPECT_EQ(Count(r.err, c.message), 1u) << r.err;
    }
    EXPECT_TRUE(test::RunCli({"imports"}, home.Path()).out.empty());
}

} // namespace
} // namespace tavlon
