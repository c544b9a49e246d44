/*
 * Drives the corpus build. It parses the command line into BuildOptions, then reads every WLC book
 * in table order, the verse map and the KJV export, taken from a saved file or a live mod2imp run.
 * It then lays the English onto the Hebrew verses, assembles the four files in memory, and writes
 * them only after every earlier step succeeded. All steps report through one shared error string;
 * the first failure prints it and returns status 1. On success it prints counts and three lists of
 * KJV verses that were split, merged or attached.
 */
#include "corpus_builder.h"

#include <system_error>

#include "base/binary_io.h"
#include "child_process.h"
#include "corpus_writer.h"
#include "kjv_reader.h"
#include "verse_map.h"
#include "versification.h"
#include "wlc_reader.h"

namespace tavlon::corpus_tool {

namespace {

constexpr const char* kUsage =
    "usage: tavlon-corpus --wlc DIR --out DIR [--kjv-module NAME] [--kjv-imp FILE]\n"
    "  --wlc DIR          the wlc/ folder of the morphhb package (book files and VerseMap.xml)\n"
    "  --out DIR          where Tanach.dat, Tanach.idx, Bible.dat and Bible.idx are written\n"
    "  --kjv-module NAME  the SWORD module mod2imp exports (default engKJV2006eb)\n"
    "  --kjv-imp FILE     read a saved mod2imp export instead of running mod2imp\n";

// With --kjv-imp the saved export is read, after checking it is a regular file. Otherwise mod2imp
// is run with the module name as its only argument. Either way an empty result is refused, and the
// message says which source was empty.
bool LoadKjvExport(const BuildOptions& options, std::string& imp, std::string& error) {
    if (options.kjvImp) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*options.kjvImp, ec)) {
            error = options.kjvImp->string() + ": missing (the KJV export)";
            return false;
        }
        if (!ReadWholeFile(*options.kjvImp, imp, &error))
            return false;
    } else if (!RunAndCapture({options.mod2imp, options.kjvModule}, imp, error)) {
        error = "cannot export the KJV: " + error + " (is the SWORD module " + options.kjvModule +
                " installed?)";
        return false;
    }
    if (imp.empty()) {
        error = "the KJV export is empty" +
                (options.kjvImp
                     ? " (" + options.kjvImp->string() + ")"
                     : " (" + options.mod2imp + " " + options.kjvModule + " printed nothing)");
        return false;
    }
    return true;
}

void PrintSection(std::ostream& out, const char* title, const std::vector<std::string>& lines) {
    out << title << " (" << lines.size() << ")\n";
    for (const std::string& line : lines)
        out << "  " << line << "\n";
}

} // namespace

// The fail lambda adds the program prefix, prints the message and returns 1, so each step can end
// with `return fail(error)`.
int RunCorpusBuild(const BuildOptions& options, std::ostream& out, std::ostream& err) {
    const auto fail = [&](const std::string& message) {
        err << "tavlon-corpus: " << message << "\nNothing was written.\n";
        return 1;
    };
    std::error_code ec;
    // With an error_code, is_directory does not throw; a missing or unreadable folder just gives
    // false.
    if (!std::filesystem::is_directory(options.wlcDir, ec))
        return fail(options.wlcDir.string() + ": missing (the WLC folder)");

    std::string error;
    std::vector<HebrewVerse> hebrew;
    // Book b is read from "<osis>.xml" and given index b, and each call adds to the same hebrew
    // vector. The verses therefore end up in table order, and hebrew.size() is the total printed
    // below.
    for (std::size_t b = 0; b < options.books.size(); ++b) {
        const auto file = options.wlcDir / (std::string(options.books[b].osis) + ".xml");
        if (!ReadWlcBook(file, static_cast<int>(b), options.books, hebrew, error))
            return fail(error);
    }
    std::vector<VerseMapEntry> map;
    if (!ReadVerseMap(options.wlcDir / "VerseMap.xml", options.books, map, error))
        return fail(error);

    std::string imp;
    if (!LoadKjvExport(options, imp, error))
        return fail(error);
    KjvText kjv;
    if (!ParseImp(imp, options.books, kjv, error))
        return fail(error);
    // The raw export is released once it is parsed, because only the parsed KjvText is used from
    // here on.
    imp = std::string();

    MappedEnglish english;
    if (!MapEnglishToHebrew(hebrew, kjv, map, options.books, english, error))
        return fail(error);
    CorpusFiles files;
    if (!AssembleCorpus(hebrew, english.words, options.books, files, error))
        return fail(error);
    if (!WriteCorpus(options.outDir, files, error))
        return fail(error);

    // These totals are only used for the report.
    std::size_t partial = 0, englishWords = 0;
    for (const VerseMapEntry& e : map)
        partial += e.partial ? 1 : 0;
    for (const auto& words : english.words)
        englishWords += words.size();
    // map.size() - partial is the number of full entries; partial counts entries of map, so it
    // never exceeds its size.
    out << "tavlon-corpus: wrote the corpus to " << options.outDir.string() << "\n"
        << "  records:      " << hebrew.size() << " verses in each index\n"
        << "  Tanach.dat:   " << files.tanachDat.size() << " letters\n"
        << "  Bible.dat:    " << files.bibleDat.size() << " letters (bytes), " << englishWords
        << " words\n"
        << "  KJV verses:   " << kjv.verses.size() << "\n"
        << "  VerseMap:     " << map.size() - partial << " full, " << partial
        << " partial entries\n"
        << "  non-ASCII characters dropped from the KJV: " << kjv.droppedNonAscii << "\n"
        << "  stray markup removed from the KJV: " << kjv.strayMarkup << "\n";
    PrintSection(out, "KJV verses split over several Hebrew verses", english.report.splits);
    PrintSection(out, "Hebrew verses made of several KJV verses", english.report.merges);
    PrintSection(out, "KJV verses without a Hebrew verse, attached to a neighbour",
                 english.report.attachments);
    return 0;
}

// Options may come in any order, and a repeated option overrides the earlier one. --help prints
// the usage and returns 0 as soon as it is reached, but an error earlier on the line returns 2
// first.
int RunCorpusTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BuildOptions options;
    bool haveWlc = false, haveOut = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        const bool takesValue =
            arg == "--wlc" || arg == "--out" || arg == "--kjv-module" || arg == "--kjv-imp";
        if (!takesValue) {
            err << "tavlon-corpus: unknown argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
        // An empty next argument counts as missing, so an option given an empty string is refused.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            err << "tavlon-corpus: " << arg << " needs a value\n" << kUsage;
            return 2;
        }
        // The ++i consumes the value so it is not read again as an option. For example, "--wlc
        // --out" takes "--out" as the WLC folder.
        const std::string& value = args[++i];
        if (arg == "--wlc") {
            options.wlcDir = value;
            haveWlc = true;
        } else if (arg == "--out") {
            options.outDir = value;
            haveOut = true;
        } else if (arg == "--kjv-module") {
            options.kjvModule = value;
        } else {
            options.kjvImp = value;
        }
    }
    // Only one missing option is named; when both are missing, the message names --wlc.
    if (!haveWlc || !haveOut) {
        err << "tavlon-corpus: " << (haveWlc ? "--out" : "--wlc") << " is required\n" << kUsage;
        return 2;
    }
    return RunCorpusBuild(options, out, err);
}

} // namespace tavlon::corpus_tool
