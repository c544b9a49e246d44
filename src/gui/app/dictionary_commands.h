#pragma once
// The main window's two dictionary commands: the dictionary window (one at most) and the import
// of another dictionary file into the user's own.

#include <QString>

#include <functional>

class QWidget;

namespace tavlon::gui {

class CTavlonApp;

// Shows the dictionary window of the user's diction.ehd, then what went wrong reading it, if
// anything; nothing when one is open already.
void OpenDictionary(CTavlonApp& app, QWidget* parent);

// The file the user picks to import; empty when the choice was cancelled.
using DictionaryFileChooser = std::function<QString(QWidget* parent)>;
// Tests answer the file dialog through this; an empty chooser restores the dialog.
void SetDictionaryFileChooser(DictionaryFileChooser chooser);

// "Import Dictionary": adds the entries of a chosen .ehd file to the end of the user's
// dictionary, or shows why not. An open dictionary window lists them too, so its close keeps
// them.
void ImportDictionaryFile(CTavlonApp& app, QWidget* parent);

} // namespace tavlon::gui
