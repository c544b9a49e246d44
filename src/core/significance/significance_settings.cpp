/*
 * Turns the text of the dialog's fields into SignificanceSettings, or into a refusal of the first
 * bad field. Fields are checked in a fixed order: controls, kind, control text, seed, then
 * threshold. Whole numbers go through ReadWhole, which accepts only digits with an optional
 * leading minus once spaces and tabs are trimmed. ControlKindsFor both lists the kinds the dialog
 * offers and decides which kinds are accepted, so the list and the check always match.
 */
#include "significance/significance_settings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace tavlon {

namespace {

// Trims only spaces and tabs. Any other blank, such as a newline, stays in the text, and ReadWhole
// then refuses it as not a digit.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number of digits only (an optional '-' before a negative one); nothing otherwise. A
// number too large for 64 bits reads as the largest, which every limit here refuses.
std::optional<std::uint64_t> ReadWhole(std::string_view text, bool& negative) {
    text = Trimmed(text);
    // A lone "-" sets negative and then fails on empty text. "-0" reads as a negative 0, and both
    // callers refuse it for being negative.
    negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A string of 20 nines is beyond 2^64 - 1, so it reads as the largest value. That value is
    // above kMaxControls and kMaxSeed, so the user sees the range message rather than "Please
    // enter an integer."
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<std::uint64_t>::max();
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<ControlKind> ControlKindsFor(bool importedText, bool otherTexts) {
    // Letters and words are always offered, in that order, and verses come before windows of
    // another text.
    std::vector<ControlKind> kinds{ControlKind::kLetters, ControlKind::kWords};
    if (!importedText)
        kinds.push_back(ControlKind::kVerses);
    if (otherTexts)
        kinds.push_back(ControlKind::kText);
    return kinds;
}

std::string_view ControlKindLabel(ControlKind kind) {
    switch (kind) {
    case ControlKind::kWords:
        return "words shuffled";
    case ControlKind::kVerses:
        return "verses shuffled";
    case ControlKind::kText:
        return "windows of another text";
    case ControlKind::kLetters:
        break;
    }
    // Placed after the switch, so kLetters and any value not listed both get this label.
    return "letters shuffled";
}

std::variant<SignificanceSettings, SettingsRefusal>
ReadSignificanceSettings(std::string_view controls, ControlKind kind, bool importedText,
                         std::string_view seed, std::string_view threshold, int controlTexts,
                         int controlText) {
    SignificanceSettings settings;
    // Shared by both reads: the seed's ReadWhole call overwrites the flag left by the count's
    // call.
    bool negative = false;
    const auto count = ReadWhole(controls, negative);
    if (!count)
        return SettingsRefusal{SignificanceField::kControls, "Please enter an integer."};
    // Accepts "1" and "1000000". Refuses "0", any negative number and anything above kMaxControls.
    if (negative || *count < 1 || *count > static_cast<std::uint64_t>(kMaxControls))
        return SettingsRefusal{SignificanceField::kControls,
                               "Please enter an integer between 1 and " +
                                   std::to_string(kMaxControls) + "."};
    settings.controls = static_cast<int>(*count);

    const auto kinds = ControlKindsFor(importedText, controlTexts > 0);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return SettingsRefusal{SignificanceField::kKind,
                               kind == ControlKind::kText
                                   ? "The library has no other text to take control texts from."
                                   : "An imported text has no verses to shuffle: "
                                     "choose letters or words shuffled."};
    settings.kind = kind;
    // The chosen text is checked only for this kind; for other kinds, controlText keeps its
    // default of -1.
    if (kind == ControlKind::kText) {
        if (controlText < 0 || controlText >= controlTexts)
            return SettingsRefusal{SignificanceField::kControlText,
                                   "Please choose the text to take control texts from."};
        settings.controlText = controlText;
    }

    const auto value = ReadWhole(seed, negative);
    // The seed may be 0; the largest accepted is kMaxSeed.
    if (!value || negative || *value > kMaxSeed)
        return SettingsRefusal{SignificanceField::kSeed,
                               "Please enter a seed: a whole number from 0 to " +
                                   std::to_string(kMaxSeed) + "."};
    settings.seed = *value;

    // A blank field leaves threshold empty, which stands for the real text's best.
    if (!Trimmed(threshold).empty()) {
        const std::string_view text = Trimmed(threshold);
        double bound = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bound);
        // Written as !(bound >= 0) so that a NaN read by from_chars is refused too; an infinity
        // fails the upper bound. "12.5" passes, and "1e3" reads as 1000.
        if (error != std::errc() || end != text.data() + text.size() || !(bound >= 0) ||
            bound > kMaxThreshold)
            return SettingsRefusal{SignificanceField::kThreshold,
                                   "Please enter a proximity from 0 to " +
                                       std::to_string(static_cast<int>(kMaxThreshold)) +
                                       ", or leave the field blank for the real text's best."};
        settings.threshold = bound;
    }
    return settings;
}

} // namespace tavlon
