#pragma once
// "Save Results As..." of the search windows: the dialog that asks where, opening in the folder
// and the format used last (kept between runs), and the writing of a result list in the format
// the name's ending chooses: a CSV table, JSON, an HTML page or the RTF report.

#include "report/table_text.h"

#include <QString>

#include <functional>
#include <iosfwd>

class QWidget;

namespace tavlon {
class ProgramFiles;
}

namespace tavlon::gui {

// What a window saves: the list as a table (its rows in the order shown; CSV, HTML, and JSON
// unless json is given) and the RTF report.
struct ResultsToSave {
    ResultTable table;
    std::function<bool(std::ostream&)> json; // the window's own JSON fields, when it has them
    std::function<bool(std::ostream&)> rtf;
};

// The file dialog's filter, by format.
extern const char* const kResultFileFilters;

// The save dialog; empty when cancelled. files may be null (the dialog opens where it likes).
QString ChooseResultsFile(QWidget* parent, const ProgramFiles* files);

// Writes the results to chosen, whole or not at all. A name of no known format, or a file that
// cannot be written, is said in a message box and nothing is written. True when saved; the
// file's folder and format then open the next dialog.
bool SaveResultsFile(QWidget* parent, const ProgramFiles* files, const QString& chosen,
                     const ResultsToSave& results);

} // namespace tavlon::gui
