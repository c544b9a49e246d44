// tavlon-cli imports [remove INDEX]: the imported-text library, one text per line (index,
// title, letters, direction), or the removal of one text with its files.

#include "command.h"

#include "import/import_index.h"
#include "import/imported_files.h"

#include <ostream>

namespace tavlon::cli {

namespace {

class ImportsCommand : public Command {
public:
    std::string Name() const override { return "imports"; }
    std::string Synopsis() const override { return "[remove INDEX]"; }
    std::string Summary() const override {
        return "the imported texts: index, title, letters, direction (tab-separated);\n"
               "remove INDEX deletes a text and its files";
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        if (args.positional.empty()) {
            for (std::size_t i = 0; i < library.Count(); ++i) {
                const ImportedText& t = library.At(i);
                context.out << i << "\t" << t.title << "\t" << t.letterCount << "\t"
                            << (t.RightToLeft() ? "right to left" : "left to right") << "\n";
            }
            return kExitOk;
        }
        long long index;
        if (args.positional.size() != 2 || args.positional[0] != "remove" ||
            !ParseNumber(args.positional[1], 0, 0x7FFFFFFF, index)) {
            context.err << "Give nothing, or remove INDEX.\n";
            return kExitUsage;
        }
        if (static_cast<std::size_t>(index) >= library.Count()) {
            context.err << "There is no imported text " << index << ".\n";
            return kExitUsage;
        }
        library.RemoveWithFiles(static_cast<std::size_t>(index));
        // An empty library leaves index.imp as it is; its records name files that are gone.
        if (library.Count() > 0 && !library.Rewrite(&error)) {
            context.err << error << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(91, [] { return std::unique_ptr<Command>(new ImportsCommand); });

} // namespace tavlon::cli
