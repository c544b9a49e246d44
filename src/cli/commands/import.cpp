// tavlon-cli import FILE --language NAME --title TITLE [filters]: imports a text file for ELS
// searches, as the import window does, and prints the new text's letter count and base name.

#include "command.h"

#include "import/builtin_languages.h"
#include "import/code_page.h"
#include "import/import_pipeline.h"
#include "import/imported_files.h"

#include <ostream>

namespace tavlon::cli {

namespace {

class Reporter : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars&) override {}
    void OnImportCancelled() override { cancelled = true; }
    void OnImportEnded(const ImportResult& r) override { result = r; }

    bool cancelled = false;
    ImportResult result;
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

        ImportProgress progress;
        Reporter reporter;
        RunImport(job, progress, reporter);
        if (!reporter.result.ok) {
            context.err << reporter.result.error << "\n";
            return kExitFailed;
        }
        context.out << reporter.result.text.letterCount << " " << reporter.result.text.baseName
                    << "\n";
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(90,
                                        [] { return std::unique_ptr<Command>(new ImportCommand); });

} // namespace tavlon::cli
