#pragma once
// What the user chooses before a significance test in the search window: how many control texts,
// which kind, and the seed. The dialog hands its fields' texts here and shows the message of the
// first field refused, so the window and its tests agree on what is accepted.

#include "significance/control_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavlon {

inline constexpr int kDefaultControls = 1000;
inline constexpr int kMaxControls = 1000000;
// The largest seed the command line takes, so that any run of the window can be made again there.
inline constexpr std::uint64_t kMaxSeed = 0x7FFFFFFFFFFFFFFFull;

// The kinds offered for a text, in the order shown: the verses of an imported text are unknown.
std::vector<ControlKind> ControlKindsFor(bool importedText);
// "letters shuffled", "words shuffled", "verses shuffled".
std::string_view ControlKindLabel(ControlKind kind);

struct SignificanceSettings {
    int controls = kDefaultControls;
    ControlKind kind = ControlKind::kLetters;
    std::uint64_t seed = 0;
};

enum class SignificanceField { kControls, kKind, kSeed };

struct SettingsRefusal {
    SignificanceField field;
    std::string message;
};

// Reads the fields (blanks around a number are allowed); the settings, or the first field
// refused with the message to show.
std::variant<SignificanceSettings, SettingsRefusal>
ReadSignificanceSettings(std::string_view controls, ControlKind kind, bool importedText,
                         std::string_view seed);

} // namespace tavlon
