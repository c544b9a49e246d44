/*
 * Builds what is said when words reach the per-direction match limit. LimitedWordNames joins the
 * words' texts with ", ". MatchLimitMessage names each word with its direction, separated by "; ",
 * and places them around kMatchLimit written by GroupedNumber.
 */
#include "els/match_limit.h"

#include "base/count_text.h"
#include "els/occurrence_scan.h"

namespace tavlon {

namespace {

std::string WordText(const CWordSearch::WordLimit& limit,
                     const std::vector<std::string>& wordTexts) {
    const auto i = static_cast<std::size_t>(limit.word);
    // A word index with no text falls back to its number counted from one: index 3 with only two
    // texts gives "word 4".
    return i < wordTexts.size() ? wordTexts[i] : "word " + std::to_string(limit.word + 1);
}

const char* Direction(const CWordSearch::WordLimit& limit) {
    // Only a limit with both flags set reads "in both directions"; otherwise the forward flag
    // alone decides.
    if (limit.forward && limit.backward)
        return "in both directions";
    return limit.forward ? "forwards" : "backwards";
}

} // namespace

std::string LimitedWordNames(const std::vector<CWordSearch::WordLimit>& limits,
                             const std::vector<std::string>& wordTexts) {
    std::string names;
    for (const CWordSearch::WordLimit& limit : limits) {
        if (!names.empty())
            names += ", ";
        names += WordText(limit, wordTexts);
    }
    return names;
}

std::string MatchLimitMessage(const std::vector<CWordSearch::WordLimit>& limits,
                              const std::vector<std::string>& wordTexts) {
    const std::string limit = GroupedNumber(kMatchLimit);
    std::string words;
    for (const CWordSearch::WordLimit& l : limits) {
        if (!words.empty())
            words += "; ";
        words += WordText(l, wordTexts) + " (" + Direction(l) + ")";
    }
    // The closing advice says "this word" for exactly one limit and "these words" for any other
    // count.
    return "The search reached the limit of " + limit + " matches in one direction for " + words +
           ". The results listed use only the first " + limit +
           " matches found in that direction, so some results may be missing. Try a smaller "
           "skip range for " +
           (limits.size() == 1 ? "this word" : "these words") +
           ", or search a smaller range of the text.";
}

} // namespace tavlon
