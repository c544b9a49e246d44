// tavlon-cli els [options] WORD...: an ELS search over the Hebrew text, as the search window
// runs it, with the result list printed one row per line.

#include "command.h"
#include "commands/els_batch.h"
#include "commands/els_request.h"
#include "picture_module.h"
#include "signal_watch.h"

#include "base/background_task.h"
#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"
#include "els/els_text_source.h"
#include "els/every_occurrence.h"
#include "els/match_limit.h"
#include "els/matrix_layout.h"
#include "els/matrix_picture_job.h"
#include "els/min_skip_cache.h"
#include "els/result_row.h"
#include "els/row_writer.h"
#include "els/search_options.h"
#include "els/search_progress.h"
#include "els/search_setup.h"
#include "els/word_search.h"
#include "import/code_page.h"
#include "import/import_index.h"
#include "import/imported_files.h"
#include "report/report_about.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>

namespace tavlon::cli {

namespace {

ElsRowWriter::Format RowFormatOf(TableFormat format) {
    switch (format) {
    case TableFormat::kJson:
        return ElsRowWriter::Format::kJson;
    case TableFormat::kCsv:
        return ElsRowWriter::Format::kCsv;
    case TableFormat::kHtml:
        return ElsRowWriter::Format::kHtml;
    case TableFormat::kText:
        break;
    }
    return ElsRowWriter::Format::kRows;
}

// Writes the engine's results as they come, on its thread, and keeps only what is printed
// after the search: the result the matrix is drawn of, and the rows of a report.
class CliClient : public SearchClient {
public:
    CliClient(ElsRowWriter& writer, int matrixResult, bool keepRows)
        : writer_(writer), matrixResult_(matrixResult), keepRows_(keepRows) {}

    void OnResult(const ElsResult& result) override {
        const std::size_t index = writer_.Rows();
        writer_.Write(result);
        if (static_cast<std::size_t>(matrixResult_) == index + 1)
            matrix = result;
        if (keepRows_)
            rows.push_back(FormatElsResultRow(result, static_cast<int>(index)));
    }
    void OnWordsScanned() override { wordsScanned = true; }
    void OnSearchDone(int code) override {
        std::lock_guard lock(mutex_);
        code_ = code;
        done_.notify_all();
    }
    // Waits up to period for the end; returns the code, or -1 while the search runs.
    int WaitFor(std::chrono::milliseconds period) {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, period, [&] { return code_ >= 0; });
        return code_;
    }

    std::optional<ElsResult> matrix;
    std::vector<ElsResultRow> rows;
    std::atomic<bool> wordsScanned{false};

private:
    ElsRowWriter& writer_;
    int matrixResult_;
    bool keepRows_;
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
};

// The result's matrix as its window first shows it (the window opens at the size of the
// matrix, so the rectangle alone), each row right to left as Hebrew is drawn; the words'
// letters in their colours on a terminal, else in brackets.
void PrintMatrix(std::ostream& out, const ElsResult& r, LetterFile& text, bool colour) {
    const MatrixContent content = MatrixOfResult(r);
    MatrixView view;
    view.visibleColumns = content.columns;
    view.visibleRows = content.rows;
    const MatrixLayout layout(content, view);
    std::map<std::pair<int, int>, std::uint32_t> marked; // later words paint over earlier ones
    for (const MarkedCell& m : MarkedCells(layout, content.words))
        marked[{m.cell.row, m.cell.column}] = m.colour;
    for (int row = 0; row < view.visibleRows; ++row) {
        std::string line;
        for (int column = 0; column < view.visibleColumns; ++column) {
            const std::int64_t p = layout.PositionAt(row, column);
            const std::string letter =
                p >= 0 && p < std::int64_t(text.Length())
                    ? HebrewToUtf8(std::string(
                          1, static_cast<char>(text.LetterAt(static_cast<std::uint32_t>(p)))))
                    : " "; // outside the text
            const auto it = marked.find({row, column});
            if (it == marked.end()) {
                line += " " + letter + " ";
            } else if (colour) {
                const std::uint32_t c = it->second; // 0x00BBGGRR
                char escape[48];
                std::snprintf(escape, sizeof escape, "\x1b[1;38;2;%u;%u;%um", c & 0xFF,
                              (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                line += std::string(" ") + escape + letter + "\x1b[0m ";
            } else {
                line += "[" + letter + "]";
            }
        }
        out << line << "\n";
    }
}

// Shows the search's progress on a terminal as the search window's timer does, on one line
// that each change overwrites.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}
    void Show(ElsSearchPhase phase, const ElsSearchProgress& progress) {
        if (shown_ && phase == phase_ && progress == progress_)
            return;
        phase_ = phase;
        progress_ = progress;
        shown_ = true;
        err_ << "\r" << SearchStatusText(phase, false);
        if (phase == ElsSearchPhase::kScanningWords)
            err_ << " " << progress.currentWord + 1;
        err_ << " " << progress.percent << "%   " << std::flush;
    }
    void Clear() {
        if (shown_)
            err_ << "\r                                \r" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_ = false;
    ElsSearchPhase phase_ = ElsSearchPhase::kIdle;
    ElsSearchProgress progress_;
};

class ElsCommand : public Command {
public:
    std::string Name() const override { return "els"; }
    std::string Synopsis() const override { return "WORD... | --batch FILE"; }
    bool ReadsEnglishText() const override { return false; }
    std::string Summary() const override {
        return "ELS search of the Hebrew text; one result per line:\n"
               "Location, Proximity, Line, Skips (tab-separated)";
    }
    std::vector<OptionSpec> Options() const override {
        std::string ranges;
        for (const std::string_view name : RangeNames())
            ranges += (ranges.empty() ? "" : ", ") + std::string(name);
        return {
            FlagOption("--keys", "words typed with the Latin keys of the Hebrew layout"),
            ValueOption("--range", "NAME", ranges + "\n(default torah)"),
            ValueOption("--skips", "FIRST:LAST", "every word's skip range (default 1:20000)"),
            FlagOption("--full", "all occurrences of a one-word search (not minimum skip)"),
            FlagOption("--all", "with --full: every occurrence, without the limit of 65,535\n"
                                "per direction, streamed as found"),
            FlagOption("--no-negative", "no backward sequences"),
            FlagOption("--cyclic", "a sequence that starts in the range may run past its end"),
            ValueOption("--width", "N", "largest result width (default 100)"),
            ValueOption("--height", "N", "largest result height (default 100)"),
            ValueOption("--prescan", "N", "minimum-skip prescan depth (default 3, 0 = none)"),
            FlagOption("--json", "results as JSON (--format json)"),
            FormatOption(),
            ValueOption("--matrix", "K", "also draw the matrix of result K"),
            ValueOption("--picture", "FILE",
                        "with --matrix: draw it into FILE instead, as the matrix\n"
                        "window exports it (.png, .svg or .pdf)"),
            ValueOption("--report", "FILE", "write the RTF report"),
            ValueOption("--imported", "INDEX",
                        "search imported text INDEX (see imports); words in its\n"
                        "own letters, locations line:letter"),
            ValueOption("--batch", "FILE",
                        "one search a line of FILE (- for standard input): words and\n"
                        "options as on the command line, those given here the\n"
                        "defaults; blank lines and lines starting with # skipped. Each\n"
                        "search's rows follow a line '# ' + its line; its messages\n"
                        "go to standard error after 'FILE:LINE: '. A bad line does not\n"
                        "stop the others: exit 3 at the end if any line failed"),
        };
    }

    int Run(const ParsedArgs& args, Context& context) override {
        Session session;
        const auto batch = args.Value("--batch");
        if (!batch)
            return Search(args, context, session);
        if (!args.positional.empty()) {
            context.err << "With --batch the words are read from the file, one search a line.\n";
            return kExitUsage;
        }
        // The command line's options are every line's defaults; a line may not start a batch.
        ParsedArgs defaults = args;
        defaults.options.erase("--batch");
        std::vector<OptionSpec> specs = Options();
        std::erase_if(specs, [](const OptionSpec& o) { return o.name == "--batch"; });
        session.batch = true;
        const int code =
            RunBatch(*batch, defaults, specs, context,
                     [&](const ParsedArgs& line, Context& c) { return Search(line, c, session); });
        // What the batch's minimum-skip searches learned, kept once at the end.
        const bool cacheLost = !SaveCache(context, session);
        return code == kExitOk && cacheLost ? kExitFailed : code;
    }

private:
    // What the searches of one run share: a batch opens the Hebrew text and reads the
    // minimum-skip cache once for all its lines, and writes the cache back once at the end.
    struct Session {
        bool batch = false;
        MinSkipCache cache;
        bool cacheLoaded = false;
        std::optional<ElsTextSource> hebrew;
    };

    // Writes the cache back if a search learned something; false when that was lost (a write
    // that failed), after saying why. A damaged file left alone on purpose is only said.
    static bool SaveCache(Context& context, Session& session) {
        if (!session.cacheLoaded)
            return true;
        std::string cacheError;
        bool keptDamaged = false;
        if (session.cache.Save(&cacheError, &keptDamaged))
            return true;
        context.err << "The minimum-skip cache was not saved: " << cacheError << "\n";
        return keptDamaged;
    }

    // One search: the command line's, or one line of a batch.
    int Search(const ParsedArgs& args, Context& context, Session& session) {
        ElsRequest request;
        if (const auto refused = ReadOptions(args, context, request))
            return *refused;
        if (const auto refused = ReadWords(args, context, request))
            return *refused;
        if (const auto picture = args.Value("--picture")) {
            // Refused before the search rather than after it.
            if (request.matrix <= 0) {
                context.err << "--picture goes with --matrix K.\n";
                return kExitUsage;
            }
            if (!PictureFormatOf(*picture)) {
                context.err << "A picture is written as PNG, SVG or PDF: end the file name with "
                               ".png, .svg or .pdf.\n";
                return kExitUsage;
            }
        }
        ProgramFiles& files = context.files;

        // The search, as the search window runs it.
        std::optional<ElsTextSource> imported;
        std::optional<ElsTextSource>& source = request.imported ? imported : session.hebrew;
        if (!source)
            source.emplace(TextOf(request, files));
        ElsTextSource& text = *source;
        if (const ElsTextStatus status = text.Open(); status != ElsTextStatus::kOk)
            return RefuseText(context, text, status);
        const std::filesystem::path& dataFile = text.DataFile();
        const SearchParams params = text.Params(request.options, request.words.size());
        // Only a minimum-skip search keeps what it learns: a full one (in a batch too) starts
        // from an empty cache that is never written, as in a run of its own.
        MinSkipCache scratch;
        MinSkipCache& cache = params.minSkipOnly ? session.cache : scratch;
        const ReportStamp stamp = MakeReportStamp(std::time(nullptr));
        ResultTable head;
        head.title = "ELS Search Results";
        head.about = text.SearchAbout(request.words, request.options);
        head.about.push_back("Date: " + stamp.date);
        head.about.push_back("Program: " + stamp.program);
        ElsRowWriter writer(context.out, RowFormatOf(request.format), head);
        CliClient client(writer, request.matrix, args.Has("--report"));
        CWordSearch search;
        search.SetClient(&client);
        search.SetCache(&cache);
        search.SetPrescanDepth(request.prescan);
        // Only a minimum-skip search reads the cache; a missing one starts empty, and one that
        // cannot be read whole is left as it is at the end (Save says so if this search learned
        // something it then cannot keep).
        if (params.minSkipOnly && !session.cacheLoaded) {
            static_cast<void>(cache.Load(files.MinSkipCache()));
            session.cacheLoaded = true;
        }
        if (!search.SetSearchParam(dataFile, params)) {
            context.err << "Problem setting search parameters\n";
            return kExitFailed;
        }
        for (SearchWord& w : request.words)
            search.AddWord(w);
        std::optional<SignalWatch> signals(std::in_place);
        if (request.all && !search.Words().empty()) {
            const int code =
                RunEveryOccurrence(context, client, search, dataFile, params, *signals, writer);
            signals.reset();
            return code != kExitOk ? code
                                   : PrintResults(args, context, request, text, writer, client);
        }
        if (!search.Run()) {
            context.err << "Problem starting search\n";
            return kExitFailed;
        }
        const bool showProgress = !session.batch && isatty(STDERR_FILENO);
        ProgressLine progress(context.err);
        int code;
        bool cancelling = false;
        while ((code = client.WaitFor(std::chrono::milliseconds(200))) < 0) {
            if (signals->Caught() && !cancelling) {
                search.Cancel();
                cancelling = true;
            }
            if (!showProgress)
                continue;
            const ElsSearchPhase phase = client.wordsScanned ? ElsSearchPhase::kScanningProximity
                                                             : ElsSearchPhase::kScanningWords;
            progress.Show(phase, SearchProgress(phase, ReadSearchCounters(search)));
        }
        progress.Clear();
        // A cache that could not be written is a failure of the command, said with its reason
        // once the rows are out (a batch writes it once, after its last line).
        const bool cacheLost = params.minSkipOnly && !session.batch && !SaveCache(context, session);
        if (const int signal = signals->Caught()) {
            writer.Finish(); // the rows found before the signal, as a whole answer
            context.err << "Search cancelled.\n";
            return kExitInterrupted + signal;
        }
        signals.reset(); // from here on a signal stops the program as it would any other

        if (code == kSearchFailed) {
            context.err << "Insufficient memory to complete search.\n";
            return kExitFailed;
        }
        writer.Finish();
        if (code == kSearchLimitExceeded) {
            // The rows the limited lists still make are printed; the search was not whole.
            const int printed = PrintResults(args, context, request, text, writer, client);
            context.err << MatchLimitMessage(search.LimitedWords(), text.WordTexts(search.Words()))
                        << "\n";
            return printed != kExitOk ? printed : kExitFailed;
        }
        const int printed = PrintResults(args, context, request, text, writer, client);
        return printed == kExitOk && cacheLost ? kExitFailed : printed;
    }

    // Why the text cannot be searched, with the file at fault.
    static int RefuseText(Context& context, const ElsTextSource& text, ElsTextStatus status) {
        const std::filesystem::path& file = text.ProblemFile(status);
        if (!text.IsImported()) {
            SayCorpusFileUnreadable(context, file);
            return kExitCorpus;
        }
        if (status == ElsTextStatus::kDamaged)
            context.err << kDamagedTextMessage << " (" << file.string() << ")\n";
        else if (status == ElsTextStatus::kIndexUnreadable)
            context.err << "The line index of this text cannot be read: " << file.string() << "\n";
        else
            context.err << "Problem setting search parameters\n";
        return kExitFailed;
    }

    // --all: the one word's every occurrence, streamed on a background task as the engine's
    // searches are, while this thread watches for Ctrl-C and SIGTERM; kExitOk when the rows
    // are all written (the matrix and the report follow as after any search).
    static int RunEveryOccurrence(Context& context, CliClient& client, const CWordSearch& search,
                                  const std::filesystem::path& dataFile, const SearchParams& params,
                                  const SignalWatch& signals, ElsRowWriter& writer) {
        std::atomic<int> cancel{0};
        BackgroundTask task(&cancel);
        const bool started = task.Start(
            [&] {
                const int code =
                    SearchEveryOccurrence(dataFile, params, search.Words().front(), &cancel,
                                          [&](const ElsResult& r) { client.OnResult(r); });
                task.BeginLastReport();
                client.OnSearchDone(code);
            },
            // Out of memory: failed, as a search on the engine would.
            [&](const std::exception_ptr&) { client.OnSearchDone(kSearchFailed); });
        if (!started) {
            context.err << "Problem starting search\n";
            return kExitFailed;
        }
        int code;
        while ((code = client.WaitFor(std::chrono::milliseconds(200))) < 0)
            if (signals.Caught())
                task.Cancel();
        task.Wait();
        writer.Finish();
        if (const int signal = signals.Caught()) {
            context.err << "Search cancelled.\n";
            return kExitInterrupted + signal;
        }
        if (code == kSearchFailed) {
            context.err << "Insufficient memory to complete search.\n";
            return kExitFailed;
        }
        return kExitOk;
    }

    // The result's matrix drawn by the picture module as the matrix window exports it.
    static bool WritePicture(Context& context, const std::string& path, const ElsResult& result,
                             const ElsRequest& request, ElsTextSource& text) {
        std::string error;
        const WriteMatrixPictureFunction write = LoadPictureModule(&error);
        MatrixPictureJob job;
        job.output = path;
        job.text.dataFile = context.files.TanachDat();
        job.content = MatrixOfResult(result);
        job.legend = LegendOfResult(
            result, text.WordTexts(request.words),
            [&text](std::uint32_t position) {
                std::string place;
                return text.Locator().PlaceName(position, place) ? place : std::string();
            },
            text.RangeName(request.options));
        if (!write || !write(job, &error)) {
            context.err << "The picture was not written: " << error << "\n";
            return false;
        }
        return true;
    }

    int PrintResults(const ParsedArgs& args, Context& context, const ElsRequest& request,
                     ElsTextSource& text, const ElsRowWriter& writer, const CliClient& client) {
        if (writer.Rows() == 0)
            context.err << "No results.\n";

        if (request.matrix > 0) {
            if (!client.matrix) {
                context.err << "There is no result " << request.matrix << ".\n";
                return kExitUsage;
            }
            LetterFile letters;
            if (!OpenCorpusFile(context, letters, context.files.TanachDat()))
                return kExitCorpus;
            if (const auto picture = args.Value("--picture")) {
                if (!WritePicture(context, *picture, *client.matrix, request, text))
                    return kExitFailed;
            } else {
                context.out << "\n";
                PrintMatrix(context.out, *client.matrix, letters, isatty(STDOUT_FILENO));
            }
        }
        if (const auto report = args.Value("--report")) {
            const std::vector<ElsResultRow>& rows = client.rows;
            std::vector<std::string> about = text.SearchAbout(request.words, request.options);
            for (std::string& line : StampLines(MakeReportStamp(std::time(nullptr)), rows.size()))
                about.push_back(std::move(line));
            std::ostringstream rtf(std::ios::binary);
            text.WriteReport(rtf, request.words, about, rows);
            if (!WriteReportFile(context, *report, rtf.str()))
                return kExitFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(40,
                                        [] { return std::unique_ptr<Command>(new ElsCommand); });

} // namespace tavlon::cli
