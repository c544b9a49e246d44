/*
 * Builds the plain-text lines that describe an ELS search: the word list with each word's skip or
 * skip range, a summary of the options, and the three labelled lines that join them with the range
 * name. Every number goes through GroupedNumber.
 */
#include "els/search_about.h"

#include "base/count_text.h"

namespace tavlon {

namespace {

std::string SkipText(const SearchWord& word) {
    // Equal first and last skips give a single skip: 5 and 5 give "skip 5", while 1 and 20000 give
    // "skips 1 to 20,000".
    if (word.firstSkip == word.lastSkip)
        return "skip " + GroupedNumber(word.firstSkip);
    return "skips " + GroupedNumber(word.firstSkip) + " to " + GroupedNumber(word.lastSkip);
}

} // namespace

std::string ElsWordsText(const std::vector<std::string>& wordTexts,
                         std::span<const SearchWord> words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            list += ", ";
        // A word with no entry in wordTexts falls back to its list text, so wordTexts may be
        // shorter than words. Extra entries in wordTexts are ignored.
        list +=
            (i < wordTexts.size() ? wordTexts[i] : words[i].word) + " (" + SkipText(words[i]) + ")";
    }
    return list;
}

std::string ElsOptionsText(const SearchOptions& options) {
    std::string chosen = options.minSkipOnly ? "minimum skip only" : "every skip";
    chosen += options.negativeSkips ? ", forwards and backwards" : ", forwards only";
    if (options.cyclic)
        chosen += ", cyclic";
    chosen += ", matrices up to " + GroupedNumber(options.maxWidth) + " letters wide and " +
              GroupedNumber(options.maxHeight) + " rows high";
    return chosen;
}

std::vector<std::string> ElsSearchAbout(const std::vector<std::string>& wordTexts,
                                        std::span<const SearchWord> words,
                                        const std::string& rangeName,
                                        const SearchOptions& options) {
    return {"Words: " + ElsWordsText(wordTexts, words), "Range: " + rangeName,
            "Options: " + ElsOptionsText(options)};
}

} // namespace tavlon
