#pragma once
// Hooks of the command line for looking at the program from a script: open a named window or
// dialog once the main window is up, and save a picture of the screen. scripts/screenshot.sh
// uses them.

#include <QString>
#include <QStringList>

namespace tavlon::gui {

class CTavlonApp;

// The names --open takes.
QStringList OpenableNames();

// After the main window is shown: opens the window named (when not empty), and after
// delayMs saves the screen to screenshotPath (when not empty) and ends the program.
// Returns false for an unknown name.
bool RunStartHooks(CTavlonApp& app, const QString& openName, const QString& screenshotPath,
                   int delayMs);

} // namespace tavlon::gui
