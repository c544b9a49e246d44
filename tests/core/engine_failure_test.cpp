// Every engine's worker that throws (memory that runs out in a scan, a client's notification
// that throws) ends its run with the engine's own failure report, exactly once, and leaves the
// engine able to run again; the program goes on. Memory runs out for real: the big allocations
// of the engines' threads fail while a FailingAllocations lives.

#include "failing_allocations.h"

#include "base/diagnostics.h"
#include "corpus/hebrew_letters.h"
#include "els/word_search.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_search.h"
#include "import/import_pipeline_worker.h"
#include "significance/significance_job.h"
#include "significance/significance_run.h"
#include "support/els_fixture.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"
#include "text_search/concordance_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlon {
namespace {

using test::FailingAllocations;

enum class Injection {
    kNone,
    kClientCall,       // a notification in the middle of the work throws
    kLastNotification, // the last notification itself throws
    kMemory,           // the big allocations of the engine's threads fail
};

using Reports = std::vector<std::string>;

// The end reports of the runs of one engine, as the client heard them.
class Transcript {
public:
    void Add(std::string report) {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
    }
    Reports Take() {
        std::lock_guard lock(mutex_);
        Reports taken;
        taken.swap(reports_);
        std::sort(taken.begin(), taken.end()); // two languages end in either order
        return taken;
    }

private:
    std::mutex mutex_;
    Reports reports_;
};

// Throws what the injection asks for at the given point of a client, once.
struct Thrower {
    std::atomic<Injection> injection{Injection::kNone};
    void At(Injection point) {
        Injection expected = point;
        if (!injection.compare_exchange_strong(expected, Injection::kNone))
            return;
        if (point == Injection::kClientCall)
            throw std::bad_alloc();
        throw std::runtime_error("the owner is gone");
    }
};

// One engine, run again and again on the same instance; each run returns its end reports.
class Harness {
public:
    virtual ~Harness() = default;
    Reports Run(Injection injection) {
        thrower.injection = injection == Injection::kMemory ? Injection::kNone : injection;
        std::optional<FailingAllocations> failing;
        if (injection == Injection::kMemory)
            failing.emplace(MemoryLimit());
        RunOnce();
        failing.reset();
        return transcript.Take();
    }

protected:
    // Starts the engine and waits until its worker has returned.
    virtual void RunOnce() = 0;
    // The smallest allocation that fails: more than the engine's bookkeeping, less than the
    // buffer the run cannot do without.
    virtual std::size_t MemoryLimit() const { return 0; }

    Transcript transcript;
    Thrower thrower;
};

// A text of one common letter with a rare one every thousand letters: the forward pass of the
// word (rare, common) anchors on the rare letter and needs little memory, the backward pass
// anchors on the common one and needs megabytes for its anchors alone. So running out of
// memory fails the backward pass, on its own thread.
std::string RareAndCommon() {
    std::string letters(1000000, KeyboardToHebrew("c")[0]);
    for (std::size_t i = 500; i < letters.size(); i += 1000)
        letters[i] = KeyboardToHebrew("t")[0];
    return letters;
}

class ElsHarness : public Harness, SearchClient {
public:
    ElsHarness() : text_(RareAndCommon()) { search_.SetClient(this); }

private:
    void RunOnce() override {
        SearchParams params;
        params.locator = &text_.Index();
        params.fileId = "_";
        params.negativeSkips = 1;
        ASSERT_TRUE(search_.SetSearchParam(text_.Dat(), params));
        SearchWord word;
        word.word = KeyboardToHebrew("tc");
        word.firstSkip = 1;
        word.lastSkip = 40; // more skips than are tried one at a time: the anchors are made
        search_.AddWord(word);
        ASSERT_TRUE(search_.Run());
        ASSERT_TRUE(search_.Wait());
    }
    // Above the text itself (a megabyte), below the backward pass's anchors (four).
    std::size_t MemoryLimit() const override { return 2 << 20; }

    void OnResult(const ElsResult&) override { thrower.At(Injection::kClientCall); }
    void OnWordsScanned() override {}
    void OnSearchDone(int code) override {
        transcript.Add("done " + std::to_string(code));
        thrower.At(Injection::kLastNotification);
    }

    test::ElsText text_;
    CWordSearch search_; // after the text: it ends its search before the text goes
};

class MiniCorpusHarness : public Harness {
protected:
    MiniCorpusHarness() { test::WriteMiniCorpus(dir_.Path(), test::SampleVerses()); }
    test::TempDir dir_;
};

class GematriaHarness : public MiniCorpusHarness, GematriaSearchClient {
public:
    GematriaHarness() : search_(dir_ / "Tanach.dat") { search_.SetClient(this); }

private:
    void RunOnce() override {
        ASSERT_TRUE(search_.Run(203, kGematriaAbsolute, GematriaUnit::kWords));
        ASSERT_TRUE(search_.Wait());
    }
    void OnFound(std::uint32_t, const std::string&, GematriaUnit) override {
        thrower.At(Injection::kClientCall);
    }
    void OnDone(int code) override {
        transcript.Add("done " + std::to_string(code));
        thrower.At(Injection::kLastNotification);
    }

    CGematriaSearch search_;
};

class ConcordanceHarness : public MiniCorpusHarness, ConcordanceClient {
public:
    ConcordanceHarness() { search_.SetClient(this); }

private:
    void RunOnce() override {
        ConcordanceQuery query;
        query.englishText = dir_ / "Bible.dat";
        query.hebrewText = dir_ / "Tanach.dat";
        query.englishTerms = {"the"};
        query.hebrewTerms = {KeyboardToHebrew("t")};
        ASSERT_TRUE(search_.Start(query));
        ASSERT_TRUE(search_.Wait());
    }
    // The injection hits the English worker; the Hebrew one runs beside it untouched.
    void OnTextResult(TextLanguage language, std::uint32_t) override {
        if (language == kEnglishText)
            thrower.At(Injection::kClientCall);
    }
    void OnTextSearchFinished(TextLanguage language) override { Final(language, "finished"); }
    void OnTextSearchCancelled(TextLanguage language) override { Final(language, "cancelled"); }
    void Final(TextLanguage language, const char* how) {
        transcript.Add(std::string(language == kEnglishText ? "English " : "Hebrew ") + how);
        if (language == kEnglishText)
            thrower.At(Injection::kLastNotification);
    }

    ConcordanceSearch search_;
};

// The character scan and the import of one small source; the reports say what the import
// left in the library folder.
class ImportHarness : public MiniCorpusHarness, ImportClient {
public:
    explicit ImportHarness(bool scan) : scan_(scan) {
        job_.source = dir_.Write("source.txt", "ab cd\nef");
        job_.importsFolder = dir_ / "imports";
        job_.title = "Text";
        for (int c = 'a'; c <= 'z'; ++c)
            job_.language.charMap[c] = static_cast<std::uint8_t>(c);
    }

private:
    void RunOnce() override {
        ASSERT_TRUE(scan_ ? worker_.StartScan(job_.source, true, 0, *this)
                          : worker_.StartImport(job_, *this));
        ASSERT_TRUE(worker_.Wait());
        if (!scan_) {
            std::vector<std::string> files;
            // A text's files are named by a random base name: "imp*" stands for it. An import
            // that fails before it writes leaves no folder either.
            std::error_code none;
            for (const auto& entry :
                 std::filesystem::directory_iterator(job_.importsFolder, none)) {
                const std::filesystem::path name = entry.path().filename();
                files.push_back(name.string().rfind("imp", 0) == 0
                                    ? "imp*" + name.extension().string()
                                    : name.string());
            }
            std::sort(files.begin(), files.end());
            std::string listed = "files:";
            for (const std::string& name : files)
                listed += " " + name;
            transcript.Add(listed);
        }
    }
    // The block each reads its source in.
    std::size_t MemoryLimit() const override { return 1 << 16; }

    void OnScanCancelled() override { transcript.Add("scan cancelled"); }
    void OnScanEnded(const PresentChars& present) override {
        transcript.Add("scan ended, " +
                       std::to_string(std::count(present.begin(), present.end(), 1)) + " marked");
    }
    void OnImportCancelled() override { transcript.Add("import cancelled"); }
    void OnImportEnded(const ImportResult& result) override {
        transcript.Add(result.ok ? "import ended, ok" : "import ended: " + result.error);
        thrower.At(Injection::kLastNotification);
    }

    bool scan_;
    ImportJob job_;
    ImportWorker worker_;
};

// The words of a random text, for a significance test of two controls.
SignificanceQuery QueryOver(const test::ElsText& text) {
    SignificanceQuery query;
    query.dataFile = text.Dat();
    query.params.fileId = "_";
    for (const char* keys : {"tcd", "svu"}) {
        SearchWord word;
        word.word = KeyboardToHebrew(keys);
        word.firstSkip = 1;
        word.lastSkip = 1000;
        query.words.push_back(word);
    }
    query.controls = 2;
    return query;
}

const std::string kAlphabet = KeyboardToHebrew("tcdsvuzjyh");

// The background job for a window, a new one for each run. With memory short the job's own
// thread cannot read the text.
class SignificanceJobHarness : public Harness {
public:
    SignificanceJobHarness() : text_(test::RandomLetters(300000, kAlphabet, 7)) {}

private:
    void RunOnce() override {
        SignificanceJob job;
        ASSERT_TRUE(job.Start(QueryOver(text_)));
        job.Wait();
        ASSERT_TRUE(job.Finished());
        transcript.Add(StatusOf(job.Result()));
    }
    // Less than the text (300,000 letters), more than a search over it needs.
    std::size_t MemoryLimit() const override { return 256 << 10; }

    test::ElsText text_;

public:
    static std::string StatusOf(const SignificanceResult& result) {
        if (result.status == SignificanceStatus::kDone)
            return "done, " + std::to_string(result.bests.size()) + " controls";
        return (result.status == SignificanceStatus::kFailed ? "failed: " : "cancelled: ") +
               result.error;
    }
};

// The run called on the test's own thread, which reads the text and searches it; with memory
// short the controls' workers cannot copy it.
class SignificanceRunHarness : public Harness {
public:
    SignificanceRunHarness() : text_(test::RandomLetters(300000, kAlphabet, 7)) {}

private:
    void RunOnce() override {
        transcript.Add(SignificanceJobHarness::StatusOf(RunSignificance(QueryOver(text_))));
    }
    std::size_t MemoryLimit() const override { return 256 << 10; }

    test::ElsText text_;
};

TEST(EngineFailure, AWorkerThatThrowsEndsWithTheFailureReportOnceAndTheEngineRunsAgain) {
    const std::string noMemory = "The import could not be completed: insufficient memory.";
    const std::string imported = "files: imp*.dat imp*.idx imp*.org index.imp index.imp.lock";
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Harness>()> make;
        Injection injection;
        Reports failed; // the run with the injection
        Reports again;  // the next run on the same engine
    } cases[] = {
        {"ELS, a result the client cannot take",
         [] { return std::make_unique<ElsHarness>(); },
         Injection::kClientCall,
         {"done 1"},
         {"done 4"}},
        {"ELS, memory for the backward pass",
         [] { return std::make_unique<ElsHarness>(); },
         Injection::kMemory,
         {"done 1"},
         {"done 4"}},
        {"ELS, the last notification throws",
         [] { return std::make_unique<ElsHarness>(); },
         Injection::kLastNotification,
         {"done 4"},
         {"done 4"}},
        {"gematria, a find the client cannot take",
         [] { return std::make_unique<GematriaHarness>(); },
         Injection::kClientCall,
         {"done 1"},
         {"done 4"}},
        {"gematria, the last notification throws",
         [] { return std::make_unique<GematriaHarness>(); },
         Injection::kLastNotification,
         {"done 4"},
         {"done 4"}},
        {"concordance, an English result the client cannot take",
         [] { return std::make_unique<ConcordanceHarness>(); },
         Injection::kClientCall,
         {"English cancelled", "Hebrew finished"},
         {"English finished", "Hebrew finished"}},
        {"concordance, the English final report throws",
         [] { return std::make_unique<ConcordanceHarness>(); },
         Injection::kLastNotification,
         {"English finished", "Hebrew finished"},
         {"English finished", "Hebrew finished"}},
        {"character scan, memory for its block",
         [] { return std::make_unique<ImportHarness>(true); },
         Injection::kMemory,
         {"scan ended, 0 marked"},
         {"scan ended, 8 marked"}},
        {"import, memory for its block",
         [] { return std::make_unique<ImportHarness>(false); },
         Injection::kMemory,
         {"files:", "import ended: " + noMemory},
         {imported, "import ended, ok"}},
        {"import, the end report throws",
         [] { return std::make_unique<ImportHarness>(false); },
         Injection::kLastNotification,
         {imported, "import ended, ok"},
         {"files: imp*.dat imp*.dat imp*.idx imp*.idx imp*.org imp*.org index.imp "
          "index.imp.lock",
          "import ended, ok"}},
        {"significance job, memory for the text",
         [] { return std::make_unique<SignificanceJobHarness>(); },
         Injection::kMemory,
         {"failed: insufficient memory"},
         {"done, 2 controls"}},
        {"significance run, memory for a control",
         [] { return std::make_unique<SignificanceRunHarness>(); },
         Injection::kMemory,
         {"failed: insufficient memory"},
         {"done, 2 controls"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Harness> harness = c.make();
        {
            DiagnosticCapture diagnostics;
            EXPECT_EQ(harness->Run(c.injection), c.failed);
            // The failure is written down, so a report that looks like any other has a cause.
            const auto lines = diagnostics.Lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.rfind("E_FAIL: BackgroundTask - ", 0) == 0;
            })) << ::testing::PrintToString(lines);
        }
        DiagnosticCapture diagnostics;
        EXPECT_EQ(harness->Run(Injection::kNone), c.again);
        EXPECT_EQ(diagnostics.Lines(), std::vector<std::string>{});
    }
}

} // namespace
} // namespace tavlon
