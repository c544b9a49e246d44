/*
 * Builds significance queries, either from a data file or from an ElsTextSource, and the
 * control-text choices a library offers. It also turns a proximity the user types into a squared
 * compact-matrix bound. The ElsTextSource overload applies the text's policy and names the
 * subject, then delegates to the data-file overload. RangeLetters and ControlTextChoices together
 * keep only texts long enough to supply windows of the searched range.
 */
#include "significance/significance_query.h"

#include "base/count_text.h"
#include "els/els_text_source.h"
#include "els/search_about.h"
#include "els/search_setup.h"
#include "import/import_index.h"
#include "significance/significance_settings.h"

#include <algorithm>
#include <cmath>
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
    // Applied before anything is named, so the subject's range and options describe what is
    // actually searched.
    text.ApplyPolicy(options);
    SignificanceSubject subject;
    subject.words = ElsWordsText(text.WordTexts(words), words);
    subject.range = text.RangeName(options);
    SearchOptions tested = options;
    tested.minSkipOnly = 1; // what every search of the test keeps
    subject.options = ElsOptionsText(tested) + ", prescan " + std::to_string(prescanDepth);
    SignificanceQuery query =
        SignificanceQueryFor(text.DataFile(), std::move(options), std::move(words), prescanDepth,
                             text.TranslationTable());
    query.subject = std::move(subject);
    return query;
}

ControlTextSource ControlTextSourceFor(const ElsTextSource& text) {
    ControlTextSource source;
    source.dataFile = text.DataFile();
    // Only an imported text supplies a name and a table; otherwise both keep their defaults.
    if (const ImportedText* imported = text.Imported()) {
        source.name = imported->title;
        std::copy(imported->codeChars.begin(), imported->codeChars.end(), source.table.begin());
    }
    return source;
}

std::uint64_t RangeLetters(const SignificanceQuery& query) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(query.dataFile, error);
    // Gives 0 for an unreadable or empty file, so no library text is refused for being too short.
    if (error || size == 0)
        return 0;
    const std::uint64_t last = size - 1;
    const std::uint64_t first = std::min<std::uint64_t>(query.params.rangeStart, last);
    // Clamps the range as RunSignificance does. For a 1,000-byte file with rangeStart 200 and
    // rangeEnd 0, the range is 200..999, giving 800 letters. With rangeEnd 100, end is raised to
    // first, giving 1 letter.
    const std::uint64_t end =
        query.params.rangeEnd == 0
            ? last
            : std::min<std::uint64_t>(std::max<std::uint64_t>(query.params.rangeEnd, first), last);
    return end - first + 1;
}

std::vector<ControlTextChoice> ControlTextChoices(const ImportIndex& library,
                                                  std::uint64_t rangeLetters,
                                                  const std::filesystem::path& searchedDat) {
    std::vector<ControlTextChoice> choices;
    for (std::size_t i = 0; i < library.Count(); ++i) {
        const ImportedText& text = library.At(i);
        // Skips texts whose files are gone, whose count is negative, or that are shorter than the
        // range.
        if (!library.FilesPresent(i) || text.letterCount < 0 ||
            static_cast<std::uint64_t>(text.letterCount) < rangeLetters)
            continue;
        ElsTextSource source(library.Folder(), text);
        std::error_code error;
        // On an error (such as a missing file), equivalent returns false, so that text stays a
        // choice.
        if (std::filesystem::equivalent(source.DataFile(), searchedDat, error))
            continue;
        choices.push_back({i, text.title + " (" + GroupedNumber(text.letterCount) + " letters)",
                           ControlTextSourceFor(source)});
    }
    return choices;
}

std::optional<std::uint64_t> ThresholdOfProximity(double proximity) {
    // The negated test also refuses NaN.
    if (!(proximity >= 0) || proximity > kMaxThreshold)
        return std::nullopt;
    // Every squared size whose proximity the list would show as this value or less.
    const double bound = proximity + 0.005;
    // For 4.47, bound is 4.475 and bound squared is 20.03, which floors to 20. sqrt(20) = 4.472 is
    // below 4.475, so 20 is kept. The loop below steps down only when rounding makes the root
    // reach the bound.
    auto squared = static_cast<std::uint64_t>(std::floor(bound * bound));
    while (squared > 0 && std::sqrt(static_cast<double>(squared)) >= bound)
        --squared;
    return squared;
}

} // namespace tavlon
