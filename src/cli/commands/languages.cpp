// tavlon-cli languages [--write DIR [--force]]: the languages of the folder lang, or the shipped
// languages (english, greek, hebrew) written as .lng files into DIR: those missing there, or
// all of them with --force.

#include "command.h"

#include "import/builtin_languages.h"
#include "import/language_definition.h"

#include <algorithm>
#include <ostream>
#include <system_error>

namespace tavlon::cli {

namespace {

// A language file already in the folder may hold the user's edits: it is kept, and named,
// unless force says to replace it.
int WriteLanguages(Context& context, const std::filesystem::path& folder, bool force) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::string> kept;
    for (const BuiltinLanguage& language : BuiltinLanguages()) {
        const std::filesystem::path path = LanguagePath(folder, language.name);
        if (!force && std::filesystem::symlink_status(path, ec).type() !=
                          std::filesystem::file_type::not_found) {
            kept.push_back(path.filename().string());
            continue;
        }
        if (SaveLanguage(path, language.definition) != LanguageSaveStatus::Ok) {
            context.err << "Cannot write " << path.string() << "\n";
            return kExitFailed;
        }
    }
    if (!kept.empty()) {
        context.err << "Kept what " << folder.string() << " already has:";
        for (const std::string& name : kept)
            context.err << " " << name;
        context.err << " (--force replaces them).\n";
    }
    return kExitOk;
}

class LanguagesCommand : public Command {
public:
    std::string Name() const override { return "languages"; }
    std::string Synopsis() const override { return ""; }
    std::string Summary() const override {
        return "the import languages of the folder lang, one per line (the shipped ones are\n"
               "put there when it holds none)";
    }
    std::vector<OptionSpec> Options() const override {
        return {ValueOption("--write", "DIR", "write the shipped languages missing in DIR instead"),
                FlagOption("--force", "with --write: replace those DIR already has"),
                JsonFormatOption()};
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || !args.positional.empty())
            return kExitUsage;
        std::string error;
        if (const auto dir = args.Value("--write")) {
            // An empty name would mean the current folder, which the user did not name.
            if (dir->empty()) {
                context.err << "tavlon-cli languages: --write needs a folder name\n";
                return kExitUsage;
            }
            return WriteLanguages(context, *dir, args.Has("--force"));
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
        if (json)
            return PrintJson(context, JsonObject().Texts("languages", names));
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
