// tavlon-cli significance [els options] WORD...: are the matrices of a minimum-skip search more
// compact than shuffled texts (or windows of another text) give? The same search over N control
// texts, the rank of the real text among them by best proximity and by the count of compact
// matrices, and p. `significance merge FILES...` combines the parts of a run made with
// --part I/K (on many machines, say) into the answer of the whole run.

#include "command.h"
#include "commands/els_request.h"
#include "signal_watch.h"

#include "base/background_task.h"
#include "base/count_text.h"
#include "significance/significance_chart.h"
#include "significance/significance_file.h"
#include "significance/significance_query.h"
#include "significance/significance_run.h"
#include "significance/significance_settings.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

namespace tavlon::cli {

namespace {

bool ParsePart(const std::string& text, int& part, int& parts) {
    const auto slash = text.find('/');
    long long i, k;
    if (slash == std::string::npos || !ParseNumber(text.substr(0, slash), 1, 1000000, i) ||
        !ParseNumber(text.substr(slash + 1), 1, 1000000, k) || i > k)
        return false;
    part = static_cast<int>(i);
    parts = static_cast<int>(k);
    return true;
}

// PrintAnswer writes tab-separated label and value lines in one layout, shared by a fresh run and
// a merge. First comes the best proximity with its tally under bare labels ("k", "ties", "p",
// "mid-p"). Then come the compact bound and count with their tally under labels prefixed "Compact
// ".
void PrintAnswer(std::ostream& out, const SignificanceResult& result) {
    out << "Words\t" << result.subject.words << "\n";
    out << "Range\t" << result.subject.range << "\n";
    out << "Options\t" << result.subject.options << "\n";
    out << "Controls\t" << ControlsText(result) << "\n";
    // Each statistic: the real text's value, k with its ties apart, p and mid-p.
    const auto tally = [&](const std::string& prefix, SignificanceStatistic statistic) {
        const SignificanceTally counted = result.Tally(statistic);
        out << prefix << "k\t" << counted.k << "\n";
        out << prefix << "ties\t" << counted.ties << "\n";
        out << prefix << "p\t" << PText(counted.P()) << "\n";
        out << prefix << "mid-p\t" << PText(counted.MidP()) << "\n";
    };
    out << "Real best proximity\t" << ProximityText(result.real) << "\n";
    tally("", SignificanceStatistic::kBestProximity);
    out << "Compact bound\t" << ProximityText(result.threshold) << "\n";
    out << "Real compact matrices\t" << result.realCompact << "\n";
    tally("Compact ", SignificanceStatistic::kCompactMatrices);
}

// SignificanceCommand works in one of two modes. A run reads the els options and words, runs the
// test on a background task while this thread watches for signals and shows progress, and prints
// the answer. Merge reads the JSON parts of a split run and prints their combined answer in the
// same form.
class SignificanceCommand : public Command {
public:
    std::string Name() const override { return "significance"; }
    std::string Synopsis() const override { return "WORD... | merge FILE..."; }
    bool ReadsEnglishText() const override { return false; }
    std::string Summary() const override {
        return "the minimum-skip search of the words over N control texts, by two\n"
               "statistics: the best proximity, and the count of matrices at or below\n"
               "a bound (the real best unless --threshold), which keeps telling texts\n"
               "apart where every text reaches the smallest matrix; for each, k\n"
               "(controls at least as extreme), ties, p = (k + 1) / (N + 1) and\n"
               "mid-p = (k - ties/2 + 1/2) / (N + 1); merge combines --json parts";
    }
    std::vector<OptionSpec> Options() const override {
        return {
            FlagOption("--keys", "words typed with the Latin keys of the Hebrew layout"),
            ValueOption("--range", "NAME", "the searched range, as for els (default torah)"),
            ValueOption("--skips", "FIRST:LAST", "every word's skip range (default 1:20000)"),
            FlagOption("--no-negative", "no backward sequences"),
            FlagOption("--cyclic", "a sequence that starts in the range may run past its end"),
            ValueOption("--width", "N", "largest result width (default 100)"),
            ValueOption("--height", "N", "largest result height (default 100)"),
            ValueOption("--prescan", "N", "minimum-skip prescan depth (default 3, 0 = none)"),
            ValueOption("--imported", "INDEX", "search imported text INDEX (see imports)"),
            ValueOption("--controls", "N", "control texts (default 1000)"),
            ValueOption("--kind", "KIND",
                        "letters, words or verses shuffled, or text: windows of\n"
                        "--control-text (default letters)"),
            ValueOption("--control-text", "INDEX",
                        "windows of imported text INDEX as the control texts\n"
                        "(see imports; at least as long as the range)"),
            ValueOption("--threshold", "P",
                        "count matrices of proximity P or less (default: the\n"
                        "real text's best proximity)"),
            ValueOption("--seed", "S", "the generator's seed (default 1)"),
            ValueOption("--part", "I/K",
                        "only the I-th of K equal parts of the controls\n"
                        "(with --json, for merge)"),
            FlagOption("--json", "the answer and every control's best as JSON"),
        };
    }

    // Only the first positional is checked for "merge". So a search whose first word is spelled
    // merge is taken as a merge.
    int Run(const ParsedArgs& args, Context& context) override {
        if (!args.positional.empty() && args.positional.front() == "merge")
            return Merge(args, context);
        // ReadOptions and ReadWords each return an exit code when they refuse the arguments, and
        // an empty optional when the command may go on.
        ElsRequest request;
        if (const auto refused = ReadOptions(args, context, request))
            return *refused;
        if (const auto refused = ReadWords(args, context, request))
            return *refused;

        // The query starts from the searched text, the options, the words and the prescan depth.
        // The options read below then overwrite single fields of it.
        SignificanceQuery query = SignificanceQueryFor(
            TextOf(request, context.files), request.options, request.words, request.prescan);
        long long value;
        if (const auto text = args.Value("--controls")) {
            if (!ParseNumber(*text, 1, kMaxSignificanceControls, value)) {
                context.err << "--controls takes a number from 1 to " << kMaxSignificanceControls
                            << ".\n";
                return kExitUsage;
            }
            query.controls = static_cast<int>(value);
        }
        if (const auto text = args.Value("--kind")) {
            const auto kind = ControlKindOfName(*text);
            if (!kind) {
                context.err << "--kind takes letters, words, verses or text.\n";
                return kExitUsage;
            }
            query.kind = *kind;
        }
        // --control-text is accepted alone or with --kind text, and it sets the kind to text
        // itself. For example, "--control-text 2" means windows of text 2, while "--kind words
        // --control-text 2" is refused. --kind text without --control-text is refused in the else
        // branch.
        if (const auto text = args.Value("--control-text")) {
            if (args.Has("--kind") && query.kind != ControlKind::kText) {
                context.err << "--control-text goes with --kind text (or without --kind).\n";
                return kExitUsage;
            }
            std::optional<ImportedText> source;
            if (const auto refused = ReadImportedText(*text, context, source))
                return *refused;
            query.kind = ControlKind::kText;
            query.controlText =
                ControlTextSourceFor(ElsTextSource(context.files.ImportsFolder(), *source));
        } else if (query.kind == ControlKind::kText) {
            context.err << "--kind text takes its windows from --control-text INDEX.\n";
            return kExitUsage;
        }
        // from_chars must consume the whole string, so "0.5x" is refused. ThresholdOfProximity can
        // still refuse a number out of range. When from_chars fails, the initial -1 in proximity
        // is never used.
        if (const auto text = args.Value("--threshold")) {
            double proximity = -1;
            const auto [end, error] =
                std::from_chars(text->data(), text->data() + text->size(), proximity);
            const auto bound = error == std::errc() && end == text->data() + text->size()
                                   ? ThresholdOfProximity(proximity)
                                   : std::nullopt;
            if (!bound) {
                context.err << "--threshold takes a proximity from 0 to "
                            << static_cast<int>(kMaxThreshold) << ".\n";
                return kExitUsage;
            }
            query.threshold = bound;
        }
        // The seed is set to 1 here, whatever SignificanceQueryFor chose. --seed accepts 0 to 2^63
        // - 1, which the cast to std::uint64_t keeps unchanged.
        query.seed = 1;
        if (const auto text = args.Value("--seed")) {
            if (!ParseNumber(*text, 0, 0x7FFFFFFFFFFFFFFF, value)) {
                context.err << "--seed takes a whole number from 0.\n";
                return kExitUsage;
            }
            query.seed = static_cast<std::uint64_t>(value);
        }
        if (const auto text = args.Value("--part")) {
            if (!ParsePart(*text, query.part, query.parts)) {
                context.err << "--part takes I/K, two numbers with 1 <= I <= K.\n";
                return kExitUsage;
            }
            // A part is only useful as input to merge, which reads JSON, so --part without --json
            // is refused.
            if (!request.json) {
                context.err << "--part writes a part for merge: add --json.\n";
                return kExitUsage;
            }
        }

        // progress, result and cancel are shared with the background task. The task writes result,
        // or the failure handler overwrites it. This thread reads only progress.controlsDone while
        // the task runs, and reads result once Wait has returned.
        SignificanceProgress progress;
        SignificanceResult result;
        std::atomic<int> cancel{0};
        BackgroundTask task(&cancel);
        SignalWatch signals;
        // Start takes the work and a handler for an exception the work throws. The handler
        // replaces result with a fresh failed result carrying the failure's description.
        const bool started =
            task.Start([&] { result = RunSignificance(query, &progress, &cancel); },
                       // Memory too short for the text itself: a failed test, said as any other.
                       [&](const std::exception_ptr& failure) {
                           result = SignificanceResult();
                           result.status = SignificanceStatus::kFailed;
                           result.error = DescribeFailure(failure);
                       });
        if (!started) {
            context.err << "The significance test could not be started.\n";
            return kExitFailed;
        }
        const bool showProgress = isatty(STDERR_FILENO);
        // The loop polls every 200 ms. A caught signal asks the task to cancel, and on a terminal
        // the count of finished controls is rewritten in place with a carriage return.
        while (!task.WaitFor(std::chrono::milliseconds(200))) {
            if (signals.Caught())
                task.Cancel();
            if (showProgress)
                context.err << "\rControls done: " << progress.controlsDone.load() << std::flush;
        }
        task.Wait();
        // Forty spaces between carriage returns blank out the progress line, so later error output
        // starts on a clean line.
        if (showProgress)
            context.err << "\r" << std::string(40, ' ') << "\r" << std::flush;
        // Nothing of the answer is written before the run has ended whole, so a signal leaves
        // standard output empty rather than holding half a JSON document.
        if (const int signal = signals.Caught()) {
            // The exit code is kExitInterrupted plus the number of the caught signal.
            context.err << "Significance test cancelled.\n";
            return kExitInterrupted + signal;
        }
        // A run that stopped without an error text is reported as cancelled.
        if (result.status != SignificanceStatus::kDone) {
            context.err << "The significance test failed: "
                        << (result.error.empty() ? "cancelled" : result.error) << ".\n";
            return kExitFailed;
        }
        // JSON output carries the answer and every control's best, which merge needs. Text output
        // is the summary of PrintAnswer only.
        if (request.json)
            context.out << EncodeSignificanceJson(result);
        else
            PrintAnswer(context.out, result);
        return kExitOk;
    }

private:
    // positional[0] is "merge", so at least one file must follow. parts and names are filled in
    // step, so the index MergeSignificance reports as failed also names the file to blame.
    static int Merge(const ParsedArgs& args, Context& context) {
        if (args.positional.size() < 2) {
            context.err << "merge takes the files of the parts.\n";
            return kExitUsage;
        }
        std::vector<SignificanceResult> parts;
        std::vector<std::string> names;
        for (std::size_t i = 1; i < args.positional.size(); ++i) {
            const std::string& name = args.positional[i];
            std::ifstream in(name, std::ios::binary);
            // Read no further than a part of its run can reach: a larger file is refused
            // without being held whole (its size, from its start, tells).
            std::string bytes;
            // A limit of 0 means not yet known. It is set once, from the first 4096 bytes, or from
            // the whole file when the stream ends before that.
            std::uint64_t limit = 0;
            std::vector<char> chunk(1 << 16);
            bool tooLarge = false;
            while (in && !tooLarge) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
                if (limit == 0 && (bytes.size() >= 4096 || !in))
                    limit = MaxSignificanceFileBytes(bytes);
                // Reading stops as soon as the bytes held pass the limit. For example, with a
                // limit of 100000, the second 65536-byte chunk brings the total to 131072 and the
                // file is refused, so at most one chunk past the limit is ever held.
                tooLarge = limit != 0 && bytes.size() > limit;
            }
            if (tooLarge) {
                context.err << name << ": more than a part of this run can hold ("
                            << GroupedNumber(static_cast<std::int64_t>(limit))
                            << " bytes); it is not a part written by significance --json.\n";
                return kExitFailed;
            }
            // A file counts as read only if the stream reached its end without a hard error. A
            // failure partway through is reported as unreadable rather than as a parse error.
            const bool read = in.eof() && !in.bad();
            std::string error;
            const auto part = read ? ParseSignificanceJson(bytes, &error) : std::nullopt;
            if (!part) {
                // A part whose run failed or was stopped wrote nothing at all.
                if (read && bytes.find_first_not_of(" \t\r\n") == std::string::npos)
                    error = "it is empty: its run did not finish (see that job's error output)";
                context.err << name << ": "
                            << (read ? error : std::string("the file cannot be read")) << ".\n";
                return kExitFailed;
            }
            parts.push_back(*part);
            names.push_back(name);
        }
        int failed = -1;
        // The parts are moved into MergeSignificance. failed stays -1 when no single part is to
        // blame, and then no file name is printed.
        const SignificanceResult merged = MergeSignificance(std::move(parts), &failed);
        if (merged.status != SignificanceStatus::kDone) {
            context.err << "The parts cannot be merged: "
                        << (failed >= 0 ? names[static_cast<std::size_t>(failed)] + ": " : "")
                        << merged.error << ".\n";
            return kExitFailed;
        }
        // Merge does not go through ReadOptions, so --json is read here directly. The merged
        // answer is printed in the same two forms as a run.
        if (args.Has("--json"))
            context.out << EncodeSignificanceJson(merged);
        else
            PrintAnswer(context.out, merged);
        return kExitOk;
    }
};

} // namespace

// The registration is built from the number 45 and a factory that makes a new SignificanceCommand
// on each call.
const CommandRegistration kRegistration(45, [] {
    return std::unique_ptr<Command>(new SignificanceCommand);
});

} // namespace tavlon::cli
