// tavlon-cli locate OFFSET: the place of a letter of the Hebrew text.

#include "command.h"

#include "corpus/text_index.h"

#include <ostream>

namespace tavlon::cli {

namespace {

// LocateCommand turns a letter offset into a location, using only the Hebrew verse index and never
// the text itself.
class LocateCommand : public Command {
public:
    std::string Name() const override { return "locate"; }
    std::string Synopsis() const override { return "OFFSET"; }
    bool ReadsEnglishText() const override { return false; }
    std::string Summary() const override {
        return "book:chapter:verse:letter of a letter offset of the Hebrew text";
    }

    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long offset;
        bool json = false;
        // The offset is accepted from 0 to 0xFFFFFFFE, so the cast to std::uint32_t below keeps
        // its value. Whether it lies inside the text is left to FormatLocation.
        if (!ReadJsonFormat(args, context, json) || args.positional.size() != 1 ||
            !ParseNumber(args.positional[0], 0, 0xFFFFFFFE, offset))
            return kExitUsage;
        VerseIndex index;
        if (!OpenCorpusFile(context, index, context.files.TanachIdx()))
            return kExitCorpus;
        std::string location;
        // A false result means the offset lies past the last letter. This is reported as a usage
        // error, not a corpus error, since the index itself opened fine.
        if (!index.FormatLocation(static_cast<std::uint32_t>(offset), location)) {
            context.err << "Offset " << offset << " lies beyond the end of the text.\n";
            return kExitUsage;
        }
        if (json)
            return PrintJson(context,
                             JsonObject().Number("offset", offset).Text("location", location));
        context.out << location << "\n";
        return kExitOk;
    }
};

} // namespace

// The registration is built from the number 20 and a factory that makes a new LocateCommand on
// each call.
const CommandRegistration kRegistration(20,
                                        [] { return std::unique_ptr<Command>(new LocateCommand); });

} // namespace tavlon::cli
