// tavlon-cli info: the size of both texts and the letter ranges the ELS search offers.

#include "command.h"

#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/text_index.h"

#include <ostream>
#include <system_error>

namespace tavlon::cli {

namespace {

class InfoCommand : public Command {
public:
    std::string Name() const override { return "info"; }
    std::string Synopsis() const override { return ""; }
    std::string Summary() const override {
        return "records, letters and verses of both texts; the ELS search ranges";
    }

    int Run(const ParsedArgs& args, Context& context) override {
        if (!args.positional.empty())
            return kExitUsage;
        BookTables tables;
        std::string error;
        if (!tables.Load(context.home / kTanachIdx, &error)) {
            context.err << error << "\n";
            return kExitCorpus;
        }
        auto& out = context.out;
        struct Text {
            const char* label;
            const char* dat;
            const char* idx;
            const char* unit;
        };
        for (const Text& t : {Text{"Hebrew", kTanachDat, kTanachIdx, "letters"},
                              Text{"English", kBibleDat, kBibleIdx, "bytes"}}) {
            VerseIndex index;
            index.Open(context.home / t.idx);
            std::error_code ec;
            const auto length = std::filesystem::file_size(context.home / t.dat, ec);
            out << t.label << "\t" << t.dat << "\t" << length << " " << t.unit << "\t"
                << t.idx << "\t" << index.Count() << " records\n";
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

const CommandRegistration kRegistration(10, [] { return std::unique_ptr<Command>(new InfoCommand); });

} // namespace tavlon::cli
