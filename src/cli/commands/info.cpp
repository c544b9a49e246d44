// tavlon-cli info: the size of both texts and the letter ranges the ELS search offers.

#include "command.h"

#include "corpus/book_tables.h"
#include "corpus/verse_records.h"

#include <ostream>
#include <system_error>

namespace tavlon::cli {

namespace {

// InfoCommand answers from file sizes and the book tables alone: it opens neither text, so it
// costs the same however large the texts are.
class InfoCommand : public Command {
public:
    std::string Name() const override { return "info"; }
    std::string Synopsis() const override { return ""; }
    bool ReadsEnglishText() const override { return false; }
    std::string Summary() const override {
        return "records, letters and verses of both texts; the ELS search ranges";
    }

    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    // Any positional argument or a bad format option ends the command with kExitUsage before a
    // file is touched. In JSON mode the rows of both texts are gathered first and printed as one
    // document at the end; in text mode each row is written as soon as it is measured.
    int Run(const ParsedArgs& args, Context& context) override {
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || !args.positional.empty())
            return kExitUsage;
        const ProgramFiles& files = context.files;
        const BookTables& tables = files.Tables();
        auto& out = context.out;
        // Each text pairs its data file with its index and with the unit its size is counted in.
        // The Hebrew data file's byte count is reported as letters, the English one's as bytes, so
        // one size reading serves both.
        struct Text {
            const char* label;
            std::filesystem::path dat;
            std::filesystem::path idx;
            const char* unit;
        };
        std::vector<JsonObject> texts;
        for (const Text& t : {Text{"Hebrew", files.TanachDat(), files.TanachIdx(), "letters"},
                              Text{"English", files.BibleDat(), files.BibleIdx(), "bytes"}}) {
            // The check measured both files and found the index whole records; their sizes
            // are all this says, so neither is read again.
            std::error_code ec;
            const auto length = std::filesystem::file_size(t.dat, ec);
            const auto indexBytes = std::filesystem::file_size(t.idx, ec);
            if (ec) {
                SayCorpusFileUnreadable(context, t.idx);
                return kExitCorpus;
            }
            // Whole records only: integer division drops any remainder. For example, an index of
            // 100 × kVerseRecordSize bytes gives 100 records.
            const std::uintmax_t records = indexBytes / kVerseRecordSize;
            // Both sizes are cast to std::int64_t for the JSON number field.
            if (json)
                texts.push_back(JsonObject()
                                    .Text("text", t.label)
                                    .Text("file", t.dat.filename().string())
                                    .Number("size", static_cast<std::int64_t>(length))
                                    .Text("unit", t.unit)
                                    .Text("index", t.idx.filename().string())
                                    .Number("records", static_cast<std::int64_t>(records)));
            else
                out << t.label << "\t" << t.dat.filename().string() << "\t" << length << " "
                    << t.unit << "\t" << t.idx.filename().string() << "\t" << records
                    << " records\n";
        }
        // Only JSON mode reaches this point with rows still to print, so the whole answer goes out
        // in one PrintJson call.
        if (json) {
            std::vector<JsonObject> ranges;
            for (const CorpusRange& r : tables.corpusRanges)
                ranges.push_back(JsonObject()
                                     .Text("name", r.name)
                                     .Number("first", r.first)
                                     .Number("last", r.last));
            return PrintJson(context, JsonObject()
                                          .Objects("texts", texts)
                                          .Number("verses", tables.bookFirstVerse[kBookCount])
                                          .Number("books", kBookCount)
                                          .Objects("ranges", ranges));
        }
        out << "Verses\t" << tables.bookFirstVerse[kBookCount] << " in " << kBookCount
            << " books\n";
        out << "Search ranges (first and last letter):\n";
        for (const CorpusRange& r : tables.corpusRanges)
            out << r.name << "\t" << r.first << "\t" << r.last << "\n";
        return kExitOk;
    }
};

} // namespace

// The registration is built during static initialization from the number 10 and a factory that
// makes a new InfoCommand on each call.
const CommandRegistration kRegistration(10,
                                        [] { return std::unique_ptr<Command>(new InfoCommand); });

} // namespace tavlon::cli
