// tavlon-cli els and the minimum-skip cache it keeps: Ctrl-C cancels a search and keeps what
// the cache learned, two searches at once keep both their records, a search that learns
// nothing leaves ELS.dat alone, and a damaged one is left as it is and said so once.

#include "els/min_skip_cache.h"

#include "corpus/hebrew_letters.h"
#include "support/cli_runner.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// tavlon-cli running in the background with its standard error on a terminal of its own, so
// that it shows its progress line and a test can see which phase the search is in.
class BackgroundCli {
public:
    BackgroundCli(std::vector<std::string> args, const fs::path& home) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no terminal for the test");
        const std::string terminal = ptsname(master_);
        args.insert(args.begin(), TAVLON_CLI_PATH);
        args.insert(args.end(), {"--home", home.string()});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
        const int spawned =
            posix_spawn(&pid_, TAVLON_CLI_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error(std::string("cannot start tavlon-cli: ") +
                                     std::strerror(spawned));
    }
    ~BackgroundCli() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        close(master_);
    }

    // Reads the terminal until text has appeared in it; false after a minute without it.
    bool WaitForText(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (err_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome(200))
                return false;
        }
        return true;
    }
    void Signal(int signal) { kill(pid_, signal); }
    // Waits for the program to end; returns its exit code (128 + signal if one killed it).
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // The terminal hands over what the program wrote last a moment after it has ended
        // (more so on a busy machine): read until the terminal reports its end, not merely
        // until it has nothing at this instant.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ReadSome(100) && std::chrono::steady_clock::now() < deadline) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& Err() const { return err_; }

private:
    // False once the terminal has nothing more to give (its program closed it).
    bool ReadSome(int waitMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, waitMs) < 0)
            return false;
        if (!(p.revents & (POLLIN | POLLHUP)))
            return waitMs > 0; // nothing yet
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        err_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    std::string err_;
};

struct FileStamp {
    ino_t inode = 0;
    timespec modified{};
    bool link = false;
};

FileStamp StampOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim, S_ISLNK(st.st_mode)};
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.link == b.link;
}

// The cache's answer for a word (Latin keys) searched over the whole Tanach, both directions.
MinSkipLookup CachedAnswer(const fs::path& home, const char* keys, std::uint32_t end) {
    MinSkipCache cache;
    EXPECT_TRUE(cache.Load(home / kMinSkipCacheFile));
    return cache.Lookup(MinSkipRecord::Key(KeyboardToHebrew(keys), 1, 0, 0, end, "_"));
}

// A program folder of its own on the real corpus, so the cache starts empty.
class CliElsCacheCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        for (const char* name : {"Tanach.dat", "Tanach.idx", "Bible.dat", "Bible.idx"})
            fs::create_symlink(Corpus() / name, home_ / name);
        tanachEnd_ = static_cast<std::uint32_t>(fs::file_size(Corpus() / "Tanach.dat") - 1);
    }
    // Two words found at skip 1 thousands of times each: the words are scanned in a moment,
    // then a window a million columns wide keeps the combinations busy for minutes.
    std::vector<std::string> LongSearch(const char* a, const char* b) const {
        return {"els", "--keys", "--range", "tanach", "--prescan", "0", "--width", "1000000", a, b};
    }
    test::TempDir home_;
    std::uint32_t tanachEnd_ = 0;
};

TEST_F(CliElsCacheCorpus, ASignalCancelsTheSearchAndKeepsWhatTheCacheLearned) {
    const std::pair<int, int> signals[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& [signal, exitCode] : signals) {
        fs::remove(home_ / kMinSkipCacheFile);
        BackgroundCli cli(LongSearch("tc", "kv"), home_.Path());
        ASSERT_TRUE(cli.WaitForText("Scanning Proximity")) << cli.Err();
        cli.Signal(signal);
        EXPECT_EQ(cli.Wait(), exitCode) << cli.Err();
        EXPECT_NE(cli.Err().find("Search cancelled."), std::string::npos) << cli.Err();
        // Both words were scanned before the signal: their minimum skips are kept.
        for (const char* keys : {"tc", "kv"}) {
            const MinSkipLookup answer = CachedAnswer(home_.Path(), keys, tanachEnd_);
            EXPECT_TRUE(answer.found && answer.exact && answer.skip == 1) << keys << " " << signal;
        }
    }
}

TEST_F(CliElsCacheCorpus, TwoSearchesAtOnceBothKeepTheirRecords) {
    // Both load the cache before either saves: each must add to what the other wrote.
    BackgroundCli first(LongSearch("tc", "kv"), home_.Path());
    BackgroundCli second(LongSearch("hk", "ty"), home_.Path());
    ASSERT_TRUE(first.WaitForText("Scanning Proximity")) << first.Err();
    ASSERT_TRUE(second.WaitForText("Scanning Proximity")) << second.Err();
    first.Signal(SIGINT);
    second.Signal(SIGINT);
    EXPECT_EQ(first.Wait(), 130) << first.Err();
    EXPECT_EQ(second.Wait(), 130) << second.Err();
    for (const char* keys : {"tc", "kv", "hk", "ty"})
        EXPECT_TRUE(CachedAnswer(home_.Path(), keys, tanachEnd_).found) << keys;
}

TEST(CliElsCache, ASearchThatLearnsNothingLeavesTheCacheFileAlone) {
    // The cache kept elsewhere through a link: written through it once, then left alone.
    test::TempDir home, elsewhere;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    const fs::path cache = home / kMinSkipCacheFile;
    fs::create_symlink(elsewhere / "cache.dat", cache);
    const std::vector<std::string> search = {"els",       "--keys", "--range", "tanach",
                                             "--prescan", "0",      "tj",      "cs"};
    const auto learned = test::RunCli(search, home.Path());
    ASSERT_EQ(learned.exitCode, 0) << learned.err;
    EXPECT_TRUE(fs::is_symlink(cache));
    const std::string bytes = test::ReadFileBytes(cache);
    ASSERT_GT(bytes.size(), 4u);
    const FileStamp link = StampOf(cache), file = StampOf(elsewhere / "cache.dat");

    const auto again = test::RunCli(search, home.Path()); // answered from the cache
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, learned.out);
    EXPECT_TRUE(SameStamp(StampOf(cache), link));
    EXPECT_TRUE(SameStamp(StampOf(elsewhere / "cache.dat"), file));
    EXPECT_EQ(test::ReadFileBytes(cache), bytes);
}

// A cache that cannot be written (a link into a folder that is gone) is a failure with its
// reason; the rows are still printed.
TEST(CliElsCache, ACacheThatCannotBeWrittenFailsTheCommandWithItsReason) {
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    fs::create_symlink(home / "gone" / kMinSkipCacheFile, home / kMinSkipCacheFile);
    const auto r = test::RunCli(
        {"els", "--keys", "--range", "tanach", "--prescan", "0", "tj", "cs"}, home.Path());
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.out.substr(0, 4), " 1: ");
    EXPECT_NE(r.err.find("The minimum-skip cache was not saved: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST(CliElsCache, ADamagedCacheIsLeftAsItIsAndSaidSoOnce) {
    // One whole record, then one whose word length runs past the end of the file.
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    std::string damaged =
        EncodeMinSkipFile({MinSkipRecord::Found(MinSkipRecord::Key("QZ", 1, 0, 0, 0, "_"), 3)});
    damaged += std::string("\xF0\xFF\xFF\x7F", 4) + "more records";
    const fs::path cache = home.Write(kMinSkipCacheFile, damaged);
    const auto r = test::RunCli({"els", "--keys", "--prescan", "0", "tj", "cs"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 4), " 1: ");
    EXPECT_EQ(test::ReadFileBytes(cache), damaged);
    const auto said = r.err.find("damaged");
    ASSERT_NE(said, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("damaged", said + 1), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(cache.string()), std::string::npos) << r.err;
}

} // namespace
} // namespace tavlon
