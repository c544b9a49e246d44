// tavlon-cli source INDEX LINE: line LINE (from 1, as in the locations "line:letter") of the
// source copy of imported text INDEX, in UTF-8.

#include "command.h"

#include "base/binary_io.h"
#include "import/code_page.h"
#include "import/import_index.h"
#include "import/imported_files.h"

#include <fstream>
#include <ostream>

namespace tavlon::cli {

namespace {

// SourceCommand prints one line of the stored source copy of an imported text. It finds where the
// line starts from the text's line index file, reads up to the next line break, and converts the
// bytes from the text's code page to UTF-8.
class SourceCommand : public Command {
public:
    std::string Name() const override { return "source"; }
    std::string Synopsis() const override { return "INDEX LINE"; }
    std::string Summary() const override {
        return "line LINE of imported text INDEX, from its copy of the source";
    }
    bool NeedsCorpus() const override { return false; }

    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long index, line;
        bool json = false;
        if (!ReadJsonFormat(args, context, json))
            return kExitUsage;
        // INDEX is accepted from 0 and LINE from 1, both up to 0x7FFFFFFF, so the size_t casts and
        // the index arithmetic below stay non-negative.
        if (args.positional.size() != 2 || !ParseNumber(args.positional[0], 0, 0x7FFFFFFF, index) ||
            !ParseNumber(args.positional[1], 1, 0x7FFFFFFF, line)) {
            context.err << "Give INDEX and LINE (from 1).\n";
            return kExitUsage;
        }
        ImportIndex library;
        std::string error;
        if (!library.Load(context.files.ImportIndex(), &error)) {
            context.err << "The library of imported texts could not be read: " << error << "\n";
            return kExitFailed;
        }
        // The index is checked against the loaded library before At is called. Files found missing
        // give a failure rather than a usage error.
        if (static_cast<std::size_t>(index) >= library.Count()) {
            context.err << "There is no imported text " << index << ".\n";
            return kExitUsage;
        }
        if (!library.FilesPresent(static_cast<std::size_t>(index))) {
            context.err << "The files of imported text " << index << " are missing from "
                        << library.Folder().string() << ".\n";
            return kExitFailed;
        }
        const ImportedText& text = library.At(static_cast<std::size_t>(index));
        const std::filesystem::path folder = context.files.ImportsFolder();
        std::string idx;
        if (!ReadWholeFile(ImportedFilePath(folder, text.baseName, kLineIndexExtension), idx,
                           &error)) {
            context.err << error << "\n";
            return kExitFailed;
        }
        const std::vector<LineEntry> entries = ParseLineEntries(idx);
        // The text has as many lines as the line index has entries. Line N may be at most
        // entries.size().
        if (static_cast<std::size_t>(line) > entries.size()) {
            context.err << "There is no line " << line << "; the text has " << entries.size()
                        << ".\n";
            return kExitUsage;
        }
        const std::uint32_t start = line == 1 ? 0 : entries[line - 2].offset;
        std::ifstream org(ImportedFilePath(folder, text.baseName, kSourceCopyExtension),
                          std::ios::binary);
        if (!org) {
            context.err << "The source copy of this text cannot be read.\n";
            return kExitFailed;
        }
        org.seekg(start);
        // The line runs to the next line break.
        std::string bytes;
        char c;
        // The first carriage return or newline ends the line and is not kept, so a line ending in
        // CR LF yields no stray carriage return. The end of the file also ends the line.
        while (org.get(c) && c != '\r' && c != '\n')
            bytes += c;
        // The bytes are decoded with the character set recorded in the text's font (lfCharSet).
        const std::string utf8 = CodePageToUtf8(bytes, text.font.lfCharSet);
        if (json)
            return PrintJson(context, JsonObject()
                                          .Number("index", index)
                                          .Text("title", PrintableTitle(text.title))
                                          .Number("line", line)
                                          .Text("text", utf8));
        context.out << utf8 << "\n";
        return kExitOk;
    }
};

} // namespace

// The registration is built from the number 93 and a factory that makes a new SourceCommand on
// each call.
const CommandRegistration kRegistration(93,
                                        [] { return std::unique_ptr<Command>(new SourceCommand); });

} // namespace tavlon::cli
