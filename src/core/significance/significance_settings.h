#pragma once
// What the user chooses before a significance test in the search window: how many control texts,
// which kind, and the seed. The dialog hands its fields' texts here and shows the message of the
// first field refused, so the window and its tests agree on what is accepted.

#include "significance/control_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavlon {

inline constexpr int kDefaultControls = 1000;
inline constexpr int kMaxControls = 1000000;
// The largest seed the command line takes, so that any run of the window can be made again there.
inline constexpr std::uint64_t kMaxSeed = 0x7FFFFFFFFFFFFFFFull;
// The largest bound of the compact-matrix count, as a proximity: beyond the largest matrix.
inline constexpr double kMaxThreshold = 100000;

// The kinds offered for a text, in the order shown: the verses of an imported text are unknown,
// and windows of another text are offered when the library has one to take them from.
std::vector<ControlKind> ControlKindsFor(bool importedText, bool otherTexts = false);
// "letters shuffled", "words shuffled", "verses shuffled", "windows of another text".
std::string_view ControlKindLabel(ControlKind kind);

struct SignificanceSettings {
    int controls = kDefaultControls;
    ControlKind kind = ControlKind::kLetters;
    std::uint64_t seed = 0;
    // The compact-matrix count's bound as a proximity; nothing: the real text's best.
    std::optional<double> threshold;
    int controlText = -1; // for windows of another text: which of the texts offered
};

enum class SignificanceField { kControls, kKind, kSeed, kThreshold, kControlText };

struct SettingsRefusal {
    SignificanceField field;
    std::string message;
};

// Reads the fields (blanks around a number are allowed); the settings, or the first field
// refused with the message to show. threshold: a proximity, or blank for the real text's best;
// controlTexts: how many other texts were offered, controlText: the one chosen (-1 for none).
std::variant<SignificanceSettings, SettingsRefusal>
ReadSignificanceSettings(std::string_view controls, ControlKind kind, bool importedText,
                         std::string_view seed, std::string_view threshold = {},
                         int controlTexts = 0, int controlText = -1);

} // namespace tavlon
