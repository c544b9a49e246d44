#pragma once
// The significance test of an ELS search as the user set it up: its words (each with its own
// skip range) and its options, over the text it searched. The search window keeps the query of
// the search whose results it lists, and the command line builds the same from its arguments,
// so both test the same search.

#include "els/search_options.h"
#include "els/search_word.h"
#include "els/word_search.h"
#include "significance/control_text.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlon {

// What a test's answer says it tested, as a reader reads it: the words with their skips, the
// range of the text and the search's options. Parts of one run carry the same, and merge
// refuses parts that differ in it.
struct SignificanceSubject {
    std::string words;   // "תורה (skips 1 to 20,000), משה (skips 1 to 20,000)"
    std::string range;   // "Torah", or an imported text's title
    std::string options; // "minimum skip only, forwards and backwards, ..., prescan 3"
    bool operator==(const SignificanceSubject&) const = default;
};

// Another text whose windows stand in for the searched range (ControlKind::kText): an imported
// text, its letters read through its own translation table.
struct ControlTextSource {
    std::filesystem::path dataFile;
    std::string name; // as the library lists it
    std::array<std::uint8_t, 256> table{};
};

struct SignificanceQuery {
    std::filesystem::path dataFile; // the text as stored (Tanach.dat or an imported .dat)
    // As SearchParamsFor gives them (range, direction, cyclic, window, translation); the
    // searches always keep only minimum skips. No locator is needed, and the minimum-skip
    // cache is never used: what a control finds must not be remembered as the text's.
    SearchParams params;
    std::vector<SearchWord> words;
    ControlKind kind = ControlKind::kLetters;
    int controls = 1000; // N
    std::uint64_t seed = 0;
    int part = 1;  // I of I/K, from 1
    int parts = 1; // K
    int prescanDepth = kDefaultPrescanDepth;
    SignificanceSubject subject;
    std::optional<ControlTextSource> controlText; // for ControlKind::kText
    // The bound of the compact-matrix count, as a squared proximity (width^2 + height^2);
    // nothing: the real text's best.
    std::optional<std::uint64_t> threshold;
};

// The squared bound for a proximity the user gives (4.47 counts matrices of proximity
// sqrt(20) = 4.4721...: the value as a list shows it, to two decimals, reaches up to the next
// whole square that rounds to it); nothing for a value below 0 or too large.
std::optional<std::uint64_t> ThresholdOfProximity(double proximity);

// The query for words searched with options over dataFile (Tanach.dat, or an imported text's
// .dat with its translation table of 256 entries), with the given prescan depth. Controls, kind
// and seed keep their defaults for the caller to set; the subject is left empty.
SignificanceQuery SignificanceQueryFor(std::filesystem::path dataFile, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth,
                                       const std::uint8_t* translationTable = nullptr);

class ElsTextSource;

// The same over the text a window or a command searched (its policy applied to options), with
// the subject that names the words, the range and the options.
SignificanceQuery SignificanceQueryFor(const ElsTextSource& text, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth);

// An imported text as the source of control texts: its letters, its title and its table.
ControlTextSource ControlTextSourceFor(const ElsTextSource& text);

// How many letters the query's range holds (its text's length when it runs to the end); 0 when
// the text cannot be read.
std::uint64_t RangeLetters(const SignificanceQuery& query);

// The texts of a library that windows of a range of rangeLetters letters can be taken from:
// those whose files are there, with at least as many letters, but for the searched text itself.
struct ControlTextChoice {
    std::size_t index = 0; // in the library
    std::string label;     // "Moby Dick (1,182,001 letters)"
    ControlTextSource source;
};
class ImportIndex;
std::vector<ControlTextChoice> ControlTextChoices(const ImportIndex& library,
                                                  std::uint64_t rangeLetters,
                                                  const std::filesystem::path& searchedDat);

} // namespace tavlon
