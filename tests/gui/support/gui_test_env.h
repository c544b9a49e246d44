#pragma once
// What every gui test program sets up before it makes a window: its own settings folder (so the
// profile and the background value of a test never touch the user's), and the program's faces.

#include <QString>
#include <QTemporaryDir>

#include <cstddef>

class QWidget;

namespace tavlon::test {

class GuiTestEnv {
public:
    // Points the INI profile and the native settings at a fresh temporary folder and maps the
    // program's font faces.
    GuiTestEnv();

    // Starts the settings again from nothing (a first start of the program).
    void ResetSettings();
    QString SettingsDir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// What a search window's count says of n rows: "1,234 results" ("1 result").
QString ResultsText(std::size_t n);

// Saves a picture of the widget as NAME.png in the folder TAVLON_GALLERY_DIR names, when it is
// set: the galleries of the controls, for a person to look at.
void SaveToGallery(QWidget* widget, const QString& name);

} // namespace tavlon::test
