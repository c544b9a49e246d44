#pragma once
// Every value the program keeps between runs, read and written only here: the profile file
// Tavlon.ini (sections "Frame" and "Prefs") and the one per-user value "Bitmap", the path of the
// main window's background picture. Windows and engines get plain values from these functions.

#include <QRect>
#include <QString>

#include <optional>

class QSettings;

namespace tavlon::gui {

// Show states of the main window as the profile keeps them (window show commands).
enum class ShowState { Normal = 1, Minimized = 2, Maximized = 3 };

struct FramePlacement {
    ShowState showState = ShowState::Normal;
    int left = 0, top = 0, right = 0, bottom = 0; // the normal rectangle, work-area coordinates
};

inline constexpr int kDefaultPrescanDepth = 3;

// The profile file: Tavlon.ini in the user's configuration folder.
std::unique_ptr<QSettings> OpenProfile();

// The saved placement, or nothing when any of the five "Frame" values is missing (first start:
// the main window opens maximized).
std::optional<FramePlacement> LoadFramePlacement();
void SaveFramePlacement(const FramePlacement& placement);

// "Prefs"/"Prescan", default 3.
int LoadPrescanDepth();
void SavePrescanDepth(int depth);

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
