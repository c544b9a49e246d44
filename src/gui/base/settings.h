#pragma once
// Every value the program keeps between runs, read and written only here: the profile file
// Tavlon.ini (sections "Frame" and "Prefs") and the one per-user value "Bitmap", the path of the
// main window's background picture. Windows and engines get plain values from these functions.

#include "els/search_options.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QSettings;

namespace tavlon::gui {

// Where a setting is kept.
enum class SettingScope {
    kProfile, // the profile file Tavlon.ini, in the user's configuration folder
    kUser,    // the per-user settings of the program's organisation (the old registry value)
};

// One setting: its key, the value it has when it was never written (or cannot be read), and
// where it is kept. A setting without a default (the main window's rectangle) is taken only
// when it is there.
struct SettingKey {
    const char* key;
    std::optional<int> defaultValue;
    SettingScope scope;
};

inline constexpr SettingKey kFrameStatusSetting{"Frame/Status", std::nullopt,
                                                SettingScope::kProfile};
inline constexpr SettingKey kFrameTopSetting{"Frame/Top", std::nullopt, SettingScope::kProfile};
inline constexpr SettingKey kFrameLeftSetting{"Frame/Left", std::nullopt, SettingScope::kProfile};
inline constexpr SettingKey kFrameBottomSetting{"Frame/Bottom", std::nullopt,
                                                SettingScope::kProfile};
inline constexpr SettingKey kFrameRightSetting{"Frame/Right", std::nullopt, SettingScope::kProfile};
// The skips an ELS search tries first (Preferences).
inline constexpr SettingKey kPrescanSetting{"Prefs/Prescan", kDefaultPrescanDepth,
                                            SettingScope::kProfile};
// The zoom of code matrix windows, in percent, as the user last set it.
inline constexpr SettingKey kMatrixZoomSetting{"Prefs/MatrixZoom", 100, SettingScope::kProfile};
// The path of the workspace's background picture; empty when none was chosen.
inline constexpr SettingKey kBitmapSetting{"Bitmap", std::nullopt, SettingScope::kUser};

// Every setting the program keeps between runs.
inline constexpr std::array kSettings = {kFrameStatusSetting, kFrameTopSetting,   kFrameLeftSetting,
                                         kFrameBottomSetting, kFrameRightSetting, kPrescanSetting,
                                         kMatrixZoomSetting,  kBitmapSetting};

// Show states of the main window as the profile keeps them (window show commands).
enum class ShowState { Normal = 1, Minimized = 2, Maximized = 3 };

struct FramePlacement {
    ShowState showState = ShowState::Normal;
    int left = 0, top = 0, right = 0, bottom = 0; // the normal rectangle, work-area coordinates
};

// The profile file: Tavlon.ini in the user's configuration folder.
std::unique_ptr<QSettings> OpenProfile();

// The saved placement, or nothing when any of the five "Frame" values is missing (first start:
// the main window opens maximized).
std::optional<FramePlacement> LoadFramePlacement();
void SaveFramePlacement(const FramePlacement& placement);

// kPrescanSetting; a negative or unreadable value gives its default.
int LoadPrescanDepth();
void SavePrescanDepth(int depth);

// kMatrixZoomSetting; an unreadable value gives its default (the window clamps it).
int LoadMatrixZoom();
void SaveMatrixZoom(int zoom);

// The file "Save Results As..." wrote last ("Prefs/ResultsFile"): its folder and its format
// are where and how the dialog opens next time. Empty when none was saved.
QString LoadLastResultsFile();
void SaveLastResultsFile(const QString& path);

// A string value kept per user (the registry value of the program's first platform): read once
// when made, kept if missing, and written only when a new text differs from the one held.
class RegistryString {
public:
    // fullPath ends with the value name after the last backslash, e.g.
    // "Software\\Merrowind\\Tavlon\\Bitmap".
    RegistryString(const QString& fullPath, const QString& defaultValue = {});

    QString Get();
    void Set(const QString& value);

private:
    bool Read();

    QString key_;
    QString name_;
    QString value_;
    bool read_ = false;
};

inline constexpr const char* kBitmapValuePath = "Software\\Merrowind\\Tavlon\\Bitmap";

} // namespace tavlon::gui
