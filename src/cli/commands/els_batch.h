#pragma once
// tavlon-cli els --batch FILE: one search per line of FILE in one process, so that a script
// running thousands of short searches pays for starting the program and checking the corpus
// once. Each line holds words and options as the command line does; the options of the
// command line itself are every line's defaults.

#include "command.h"

#include <functional>
#include <string>
#include <vector>

namespace tavlon::cli {

// What starts the rows of each search in the output: the marker, then the line as the file
// gives it (without its surrounding blanks), on a line of its own. No row of any format
// begins so.
inline constexpr const char* kBatchHeaderMarker = "# ";

// Splits a line into arguments as a shell splits plain words: at blanks, with '...' and "..."
// keeping blanks (no escapes, no variables). False, with the reason, for a quote left open.
bool SplitBatchLine(const std::string& line, std::vector<std::string>& args, std::string& error);

// The arguments of one line, parsed against specs, over the defaults: an option the line gives
// replaces the default's value, a flag is added; the words are the line's alone.
bool ParseBatchLine(const std::vector<std::string>& lineArgs, const ParsedArgs& defaults,
                    const std::vector<OptionSpec>& specs, ParsedArgs& parsed, std::string& error);

// Runs search for every line of file ("-": standard input) that is neither blank nor a
// comment (#), in order: the header, then what the search writes. What a search says on the
// error stream is passed on prefixed with "FILE:LINE: ". A line that fails does not stop the
// others; a signal does. Returns kExitOk when every search succeeded, the signal's code when
// one stopped the run, else kExitFailed after naming the lines that failed.
using BatchSearch = std::function<int(const ParsedArgs& args, Context& context)>;
int RunBatch(const std::string& file, const ParsedArgs& defaults,
             const std::vector<OptionSpec>& specs, Context& context, const BatchSearch& search);

} // namespace tavlon::cli
