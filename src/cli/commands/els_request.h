#pragma once
// The search options and words of an ELS search as the command line gives them, read once for
// every command that runs one (els, significance).

#include "command.h"

#include "els/els_text_source.h"
#include "els/search_options.h"
#include "els/search_word.h"
#include "import/import_index.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlon::cli {

// What the command line asks for, read from the arguments.
struct ElsRequest {
    SearchOptions options;
    std::optional<ImportedText> imported; // a text of the library instead of the Hebrew text
    std::vector<SearchWord> words;
    int firstSkip = SearchWord::kDefaultFirstSkip;
    int lastSkip = SearchWord::kDefaultLastSkip;
    int prescan = kDefaultPrescanDepth;
    int matrix = 0;                          // result to draw, from 1; 0 = none
    bool json = false;                       // --json
    TableFormat format = TableFormat::kText; // --format, or json with --json
    bool all = false; // every occurrence of a one-word full search, without the limit
};

// Reads the search options; the exit code of a refusal, or nothing.
std::optional<int> ReadOptions(const ParsedArgs& args, Context& context, ElsRequest& request);

// The imported text of the library at index (as `tavlon-cli imports` numbers them) into text;
// the exit code of a refusal, with its message written, or nothing.
std::optional<int> ReadImportedText(const std::string& index, Context& context,
                                    std::optional<ImportedText>& text);

// The text the request searches: the Hebrew text of files, or the imported text it names.
ElsTextSource TextOf(const ElsRequest& request, const ProgramFiles& files);

// Reads the words in the letters of the searched text; the exit code of a refusal, or nothing.
std::optional<int> ReadWords(const ParsedArgs& args, Context& context, ElsRequest& request);

} // namespace tavlon::cli
