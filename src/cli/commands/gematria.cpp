// tavlon-cli gematria WORD...: the value of a Hebrew word by the seven methods, in the order
// the gematria window lists them, one "name<TAB>value" line each.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace tavlon::cli {

namespace {

// Values a Hebrew word or phrase by every gematria method without opening the corpus, printing a
// tab-separated line or one JSON object per method.
class GematriaCommand : public Command {
public:
    std::string Name() const override { return "gematria"; }
    std::string Synopsis() const override { return "WORD..."; }
    std::string Summary() const override {
        return "a Hebrew word's value by each method, one \"name<TAB>value\" line each;\n"
               "the word in UTF-8; several words are valued as one phrase";
    }
    std::vector<OptionSpec> Options() const override {
        return {FlagOption("--keys", "the words typed with the Latin keys of the Hebrew layout"),
                JsonFormatOption()};
    }
    bool NeedsCorpus() const override { return false; }

    // Usage errors from ReadJsonFormat and a missing word both return kExitUsage; only the Hebrew
    // check below writes its own message here.
    int Run(const ParsedArgs& args, Context& context) override {
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || args.positional.empty())
            return kExitUsage;
        std::string typed;
        // The words are joined with single blanks and valued as one phrase, so the arguments "ab"
        // and "cd" become "ab cd".
        for (const std::string& word : args.positional)
            typed += (typed.empty() ? "" : " ") + word;
        std::string hebrew;
        // With --keys the Latin keystrokes are converted and not checked. Otherwise the UTF-8 must
        // convert and leave no Latin letter.
        if (args.Has("--keys")) {
            hebrew = KeyboardToHebrew(typed);
        } else if (!Utf8ToHebrew(typed, hebrew) ||
                   std::any_of(hebrew.begin(), hebrew.end(), [](char c) {
                       return std::isalpha(static_cast<unsigned char>(c));
                   })) {
            context.err << "'" << typed << "' is not a Hebrew word (use --keys for Latin keys).\n";
            return kExitUsage;
        }
        std::vector<JsonObject> values;
        // i is the display position. It is turned into the method that GematriaValue takes, while
        // the report name is looked up by display position.
        for (int i = 0; i < kGematriaMethodCount; ++i) {
            const int value = GematriaValue(hebrew, GematriaMethodOfDisplay(i));
            if (json)
                values.push_back(
                    JsonObject().Text("method", GematriaReportName(i)).Number("value", value));
            else
                context.out << GematriaReportName(i) << '\t' << value << '\n';
        }
        // In JSON the word is written back as UTF-8 from its converted form, so a --keys input
        // shows as Hebrew.
        if (json)
            return PrintJson(
                context, JsonObject().Text("word", HebrewToUtf8(hebrew)).Objects("values", values));
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(50, [] {
    return std::unique_ptr<Command>(new GematriaCommand);
});

} // namespace tavlon::cli
