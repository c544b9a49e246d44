// tavlon-cli imports [remove INDEX]: the imported-text library, one text per line (index,
// title, letters, direction, and "files missing" for a text that cannot be searched), or the
// removal of one text with its files. Listing never writes the library. Both first remove what
// killed imports and saves left behind (import_leftovers.h) and say how much that freed.

#include "command.h"

#include "import/import_index.h"
#include "import/import_leftovers.h"
#include "import/imported_files.h"

#include <ostream>

namespace tavlon::cli {

namespace {

class ImportsCommand : public Command {
public:
    std::string Name() const override { return "imports"; }
    std::string Synopsis() const override { return "[remove INDEX]"; }
    std::string Summary() const override {
        return "the imported texts: index, title, letters, direction (tab-separated;\n"
               "a fifth field \"files missing\" when its files are gone);\n"
               "remove INDEX deletes a text and its files";
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long index = 0;
        if (!args.positional.empty() &&
            (args.positional.size() != 2 || args.positional[0] != "remove" ||
             !ParseNumber(args.positional[1], 0, 0x7FFFFFFF, index))) {
            context.err << "Give nothing, or remove INDEX.\n";
            return kExitUsage;
        }
        if (const std::string removed = DescribeRemovedLeftovers(
                RemoveLeftovers(context.files.ImportsFolder(), context.files.MinSkipCache()));
            !removed.empty())
            context.err << removed << "\n";
        if (args.positional.empty())
            return List(context);
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        if (static_cast<std::size_t>(index) >= library.Count()) {
            context.err << "There is no imported text " << index << ".\n";
            return kExitUsage;
        }
        // The base name read here must still be the entry's when the library is changed under
        // its lock: another process may have removed a text meanwhile.
        const std::string baseName = library.At(static_cast<std::size_t>(index)).baseName;
        if (!RemoveImportedText(context.files.ImportIndex(), static_cast<std::size_t>(index),
                                baseName, &error)) {
            context.err << error << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }

private:
    int List(Context& context) {
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        for (std::size_t i = 0; i < library.Count(); ++i) {
            const ImportedText& t = library.At(i);
            context.out << i << "\t" << PrintableTitle(t.title) << "\t" << t.letterCount << "\t"
                        << (t.RightToLeft() ? "right to left" : "left to right")
                        << (library.FilesPresent(i) ? "" : "\tfiles missing") << "\n";
        }
        if (library.Damaged()) {
            context.err << "The library of imported texts is damaged (" << library.Damage()
                        << "): the texts after the damage are not listed. The file is left as "
                           "it is: "
                        << library.Path().string() << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(91, [] {
    return std::unique_ptr<Command>(new ImportsCommand);
});

} // namespace tavlon::cli
