// tavlon-cli numeral N: the Hebrew numeral of 1-10000 in UTF-8, reading order.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"

#include <ostream>

namespace tavlon::cli {

namespace {

// NumeralCommand computes the numeral from the number alone, so it needs no corpus files.
class NumeralCommand : public Command {
public:
    std::string Name() const override { return "numeral"; }
    std::string Synopsis() const override { return "N"; }
    std::string Summary() const override {
        return "the Hebrew numeral of N (1-10000), UTF-8, reading order";
    }
    bool NeedsCorpus() const override { return false; }

    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long n;
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || args.positional.size() != 1)
            return kExitUsage;
        // A number outside 1 to 10000, or text that is not a number, gets this message and
        // kExitUsage.
        if (!ParseNumber(args.positional[0], 1, 10000, n)) {
            context.err << "Please enter an integer between 1 and 10000.\n";
            return kExitUsage;
        }
        // HebrewNumeral gives the numeral as Hebrew letters, and HebrewToUtf8 turns them into
        // printable UTF-8. Since n is at least 1 here, the cast to unsigned keeps its value.
        const std::string numeral = HebrewToUtf8(HebrewNumeral(static_cast<unsigned>(n)));
        if (json)
            return PrintJson(context, JsonObject().Number("number", n).Text("numeral", numeral));
        context.out << numeral << '\n';
        return kExitOk;
    }
};

} // namespace

// The registration is built from the number 51 and a factory that makes a new NumeralCommand on
// each call.
const CommandRegistration kRegistration(51, [] {
    return std::unique_ptr<Command>(new NumeralCommand);
});

} // namespace tavlon::cli
