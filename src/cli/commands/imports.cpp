// tavlon-cli imports [remove INDEX] [--repair]: the imported-text library, one text per line
// (index, title, letters, direction, and "files missing" for a text that cannot be searched),
// the removal of one text with its files, or the repair of a damaged library. Listing never
// writes the library. Each first removes what killed imports and saves left behind
// (import_leftovers.h) and says how much that freed.

#include "command.h"

#include "import/import_index.h"
#include "import/import_leftovers.h"
#include "import/import_repair.h"
#include "import/imported_files.h"

#include <ostream>

namespace tavlon::cli {

namespace {

// Lists, removes from, or repairs the imported-text library. Before acting on a valid request, it
// always removes leftover import files.
class ImportsCommand : public Command {
public:
    std::string Name() const override { return "imports"; }
    std::string Synopsis() const override { return "[remove INDEX]"; }
    std::string Summary() const override {
        return "the imported texts: index, title, letters, direction (tab-separated;\n"
               "a fifth field \"files missing\" when its files are gone);\n"
               "remove INDEX deletes a text and its files (a missing one too)";
    }
    std::vector<OptionSpec> Options() const override {
        return {FlagOption("--repair", "a damaged library: keep the texts that can be read,\n"
                                       "copy the file aside as index.imp.damaged-DATE"),
                JsonFormatOption()};
    }
    bool NeedsCorpus() const override { return false; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long index = 0;
        const bool repair = args.Has("--repair");
        bool json = false;
        if (!ReadJsonFormat(args, context, json))
            return kExitUsage;
        // Accepts only no arguments, "remove N" with N from 0 to 0x7FFFFFFF, or --repair with no
        // arguments. "remove x", "remove 1 2" and "--repair remove 1" are all refused.
        if ((repair && !args.positional.empty()) ||
            (!args.positional.empty() &&
             (args.positional.size() != 2 || args.positional[0] != "remove" ||
              !ParseNumber(args.positional[1], 0, 0x7FFFFFFF, index)))) {
            context.err << "Give nothing, remove INDEX, or --repair.\n";
            return kExitUsage;
        }
        // Runs for every valid request, listing included. It reports only when something was
        // actually removed.
        if (const std::string removed = DescribeRemovedLeftovers(
                RemoveLeftovers(context.files.ImportsFolder(), context.files.MinSkipCache()));
            !removed.empty())
            context.err << removed << "\n";
        if (repair)
            return Repair(context);
        if (args.positional.empty())
            return List(context, json);
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        // An index at or past Count is a usage error, unlike a library that cannot be read.
        if (static_cast<std::size_t>(index) >= library.Count()) {
            context.err << "There is no imported text " << index << ".\n";
            return kExitUsage;
        }
        // The base name read here must still be the entry's when the library is changed under
        // its lock: another process may have removed a text meanwhile.
        const std::string baseName = library.At(static_cast<std::size_t>(index)).baseName;
        // The index and the base name are passed together so the removal can check, under the
        // library's lock, that the entry at that index is still this text.
        if (!RemoveImportedText(context.files.ImportIndex(), static_cast<std::size_t>(index),
                                baseName, &error)) {
            context.err << error << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }

private:
    // Repaired and Sound both count as success and go to the standard output. Any other status is
    // written to the error stream and returns kExitFailed.
    int Repair(Context& context) {
        const ImportRepair repair = RepairImportIndex(context.files.ImportIndex());
        switch (repair.status) {
        case ImportRepairStatus::Repaired:
        case ImportRepairStatus::Sound:
            context.out << DescribeImportRepair(repair) << "\n";
            return kExitOk;
        default:
            context.err << DescribeImportRepair(repair) << "\n";
            return kExitFailed;
        }
    }

    int List(Context& context, bool json) {
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        // Counts the entries whose files are gone, for the single note after the list. They are
        // still listed, with their files marked missing.
        std::size_t missing = 0;
        std::vector<JsonObject> texts;
        for (std::size_t i = 0; i < library.Count(); ++i) {
            const ImportedText& t = library.At(i);
            const bool present = library.FilesPresent(i);
            missing += present ? 0 : 1;
            const char* direction = t.RightToLeft() ? "right to left" : "left to right";
            // JSON gathers every text into one object printed after the loop, so nothing is
            // written per line.
            if (json) {
                texts.push_back(JsonObject()
                                    .Number("index", static_cast<std::int64_t>(i))
                                    .Text("title", PrintableTitle(t.title))
                                    .Number("letters", t.letterCount)
                                    .Text("direction", direction)
                                    .Text("files", present ? "present" : "missing"));
                continue;
            }
            // The text line has four tab-separated fields, and a fifth field is added only when
            // the files are missing.
            context.out << i << "\t" << PrintableTitle(t.title) << "\t" << t.letterCount << "\t"
                        << direction << (present ? "" : "\tfiles missing") << "\n";
        }
        if (json)
            context.out << JsonObject().Objects("texts", texts).Str() << "\n";
        // The note is worded for one text or for several, and it goes to the error stream so the
        // list itself stays machine-readable.
        if (missing != 0)
            context.err << missing
                        << (missing == 1 ? " text has lost its files and cannot be searched; "
                                           "\"imports remove INDEX\" takes it out of the library."
                                         : " texts have lost their files and cannot be searched; "
                                           "\"imports remove INDEX\" takes them out of the "
                                           "library.")
                        << "\n";
        // A damaged library still prints the texts read before the damage, and only afterwards
        // returns kExitFailed.
        if (library.Damaged()) {
            context.err << "The library of imported texts is damaged (" << library.Damage()
                        << "): the texts after the damage are not listed. The file is left as "
                           "it is: "
                        << library.Path().string()
                        << "\n\"imports --repair\" keeps the texts listed and copies the "
                           "damaged file aside.\n";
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
