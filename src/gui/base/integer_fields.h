#pragma once
// Number fields of the dialogs: read back on OK the way the framework the program was first
// written for did it, with its message, so that a bad number keeps the dialog open on the field.

#include <QString>

#include <initializer_list>
#include <utility>

class QLineEdit;
class QWidget;

namespace tavlon::gui {

inline constexpr const char* kIntegerMessage = "Please enter an integer.";

// Reads each field as an int (blanks around the digits allowed) into its target. At the first
// field that is not an int, shows kIntegerMessage over parent, gives that field the focus with
// its text selected and returns false, every target left as it was.
bool ReadIntegerFields(QWidget* parent, std::initializer_list<std::pair<QLineEdit*, int*>> fields);

} // namespace tavlon::gui
