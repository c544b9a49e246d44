// tavlon-cli import FILE --language NAME --title TITLE [filters]: imports a text file for ELS
// searches, as the import window does, and prints the new text's letter count and base name.
// Ctrl-C or SIGTERM cancels the import as the window's Cancel does: its files are removed.

#include "command.h"
#include "signal_watch.h"

#include "import/builtin_languages.h"
#include "import/code_page.h"
#include "import/import_leftovers.h"
#include "import/import_pipeline.h"
#include "import/import_pipeline_worker.h"
#include "import/imported_files.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>

namespace tavlon::cli {

namespace {

// Hears the end of the import on the worker's thread and lets the command's thread wait for it.
class Reporter : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars&) override {}
    void OnImportCancelled() override {
        End([this] { cancelled = true; });
    }
    void OnImportEnded(const ImportResult& r) override {
        End([&] { result = r; });
    }

    // True once the import has ended; false when the period passed first.
    bool WaitFor(std::chrono::milliseconds period) {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, period, [this] { return done_; });
    }

    // Read once WaitFor has returned true.
    bool cancelled = false;
    ImportResult result;

private:
    template <typename Note> void End(Note note) {
        std::lock_guard lock(mutex_);
        note();
        done_ = true;
        ended_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
};

class ImportCommand : public Command {
public:
    std::string Name() const override { return "import"; }
    std::string Synopsis() const override { return "FILE"; }
    std::string Summary() const override {
        return "import a text file for ELS searches; prints its letter count and base name";
    }
    std::vector<OptionSpec> Options() const override {
        return {
            ValueOption("--language", "NAME",
                        "needed: a language of the folder lang (english, greek,\nhebrew...)"),
            ValueOption("--title", "TITLE", "the title the library lists"),
            ValueOption("--first", "N", "only the first N letters"),
            ValueOption("--skip", "CHARS",
                        "skip the rest of a line after one of these characters\n(UTF-8)"),
            ValueOption("--min-letters", "N", "leave out lines of fewer letters"),
            ValueOption("--min-words", "N", "leave out lines of fewer words"),
        };
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        if (args.positional.size() != 1 || !args.Has("--language")) {
            context.err << "Give one FILE and --language NAME.\n";
            return kExitUsage;
        }
        ImportJob job;
        job.source = args.positional[0];
        job.importsFolder = context.files.ImportsFolder();
        job.title = args.Value("--title").value_or("");
        job.cacheFile = context.files.MinSkipCache();

        long long value;
        auto number = [&](const char* name, long long min, long long max, long long& out) {
            const auto text = args.Value(name);
            if (!text)
                return true;
            if (!ParseNumber(*text, min, max, value)) {
                context.err << name << " takes a number from " << min << " to " << max << ".\n";
                return false;
            }
            out = value;
            return true;
        };
        long long minLetters = 0, minWords = 0, firstN = 0;
        if (!number("--min-letters", 0, 0x7FFFFFFF, minLetters) ||
            !number("--min-words", 0, 0x7FFFFFFF, minWords) ||
            !number("--first", 0, 0x7FFFFFFF, firstN))
            return kExitUsage;
        job.minLetters = static_cast<int>(minLetters);
        job.minWords = static_cast<int>(minWords);
        if (args.Has("--first")) {
            job.importMode = kImportFirstN;
            job.firstN = firstN;
        }

        const std::filesystem::path languages = context.files.LanguagesFolder();
        std::string error;
        if (!EnsureLanguages(languages, &error))
            context.err << error << "\n";
        const std::string name = *args.Value("--language");
        job.languageName = name;
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos) {
            context.err << "Unknown language '" << name << "'.\n";
            return kExitUsage;
        }
        switch (LoadLanguage(LanguagePath(languages, name), job.language)) {
        case LanguageLoadStatus::Ok:
            break;
        case LanguageLoadStatus::CannotOpen:
            context.err << "Unknown language '" << name << "' (no " << name << ".lng in "
                        << languages.string() << ").\n";
            return kExitUsage;
        case LanguageLoadStatus::TooManyMappings:
            context.err << "You can map a maximum of 128 characters.\n";
            return kExitUsage;
        }
        // The skip characters are typed in UTF-8 and compared with the source's bytes, which are
        // in the language's code page.
        const std::string typedSkip = args.Value("--skip").value_or("");
        const char* codePage = CodePageOfCharSet(job.language.font.lfCharSet);
        if (const auto skip = Utf8ToCodePage(typedSkip, job.language.font.lfCharSet)) {
            job.skipChars = *skip;
        } else {
            context.err << "--skip: '" << typedSkip << "' is not UTF-8 text that the code page "
                        << codePage << " of the language '" << name << "' can hold.\n";
            return kExitUsage;
        }
        if (const std::string problem = CheckImportJob(job); !problem.empty()) {
            context.err << problem << "\n";
            return kExitUsage;
        }

        // What killed imports left is removed by the import itself as well; done here first, the
        // user hears of it before a long import rather than after it.
        SayRemoved(context, RemoveLeftovers(job.importsFolder, job.cacheFile));

        // The import runs on a worker while this thread watches for Ctrl-C and SIGTERM; a
        // second signal stops the program at once, and the next import removes what it left.
        Reporter reporter;
        ImportWorker worker;
        std::optional<SignalWatch> signals(std::in_place);
        if (!worker.StartImport(job, reporter)) {
            context.err << "The import could not be started.\n";
            return kExitFailed;
        }
        bool cancelling = false;
        while (!reporter.WaitFor(std::chrono::milliseconds(200))) {
            if (signals->Caught() && !cancelling) {
                worker.Cancel();
                cancelling = true;
            }
        }
        worker.Wait();
        const int signal = signals->Caught();
        signals.reset(); // from here on a signal stops the program as it would any other
        SayRemoved(context, worker.progress.removed);
        if (reporter.cancelled) {
            context.err << "Import cancelled.\n";
            return signal != 0 ? kExitInterrupted + signal : kExitFailed;
        }
        if (!reporter.result.reading.empty())
            context.err << reporter.result.reading << "\n";
        if (!reporter.result.ok) {
            context.err << reporter.result.error << "\n";
            return kExitFailed;
        }
        context.out << reporter.result.text.letterCount << " " << reporter.result.text.baseName
                    << "\n";
        return kExitOk;
    }

private:
    static void SayRemoved(Context& context, const RemovedLeftovers& removed) {
        if (removed.Any())
            context.err << DescribeRemovedLeftovers(removed) << "\n";
    }
};

} // namespace

const CommandRegistration kRegistration(90,
                                        [] { return std::unique_ptr<Command>(new ImportCommand); });

} // namespace tavlon::cli
