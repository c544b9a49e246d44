#include "significance/significance_query.h"

#include "els/els_text_source.h"
#include "els/search_setup.h"

#include <utility>

namespace tavlon {

SignificanceQuery SignificanceQueryFor(std::filesystem::path dataFile, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth,
                                       const std::uint8_t* translationTable) {
    SignificanceQuery query;
    query.dataFile = std::move(dataFile);
    // No locator: the test reads only the sizes of the results. "_" names no cache entry, for
    // the test never reaches the minimum-skip cache.
    query.params = SearchParamsFor(options, words.size(), nullptr, "_", translationTable);
    query.words = std::move(words);
    query.prescanDepth = prescanDepth;
    return query;
}

SignificanceQuery SignificanceQueryFor(const ElsTextSource& text, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth) {
    text.ApplyPolicy(options);
    return SignificanceQueryFor(text.DataFile(), std::move(options), std::move(words), prescanDepth,
                                text.TranslationTable());
}

} // namespace tavlon
