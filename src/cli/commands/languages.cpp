// tavlon-cli languages [--write DIR]: the languages of the folder lang, or the shipped
// languages (english, greek, hebrew) written as .lng files into DIR.

#include "command.h"

#include "import/builtin_languages.h"

#include <algorithm>
#include <ostream>
#include <system_error>

namespace tavlon::cli {

namespace {

class LanguagesCommand : public Command {
public:
    std::string Name() const override { return "languages"; }
    std::string Synopsis() const override { return ""; }
    std::string Summary() const override {
        return "the import languages of the folder lang, one per line (the shipped ones are\n"
               "put there when it holds none)";
    }
    std::vector<OptionSpec> Options() const override {
        return {ValueOption("--write", "DIR", "write the shipped languages to DIR instead")};
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        if (!args.positional.empty())
            return kExitUsage;
        std::string error;
        if (const auto dir = args.Value("--write")) {
            // An empty name would mean the current folder, which the user did not name.
            if (dir->empty()) {
                context.err << "tavlon-cli languages: --write needs a folder name\n";
                return kExitUsage;
            }
            if (!WriteBuiltinLanguages(*dir, &error)) {
                context.err << error << "\n";
                return kExitFailed;
            }
            return kExitOk;
        }
        const std::filesystem::path folder = context.files.LanguagesFolder();
        if (!EnsureLanguages(folder, &error))
            context.err << error << "\n";
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == kLanguageExtension)
                names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            context.out << name << "\n";
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(92, [] {
    return std::unique_ptr<Command>(new LanguagesCommand);
});

} // namespace tavlon::cli
