#pragma once
// Rows of a result list as text for other programs: tab-separated lines for the clipboard and
// comma-separated values (RFC 4180) for files. Cells are UTF-8 with Hebrew in reading order,
// so any program shows them as the list does.

#include <string>
#include <vector>

namespace tavlon {

// The cells joined by tabs, ending in a newline. A tab or line break inside a cell becomes a
// space, so a cell can never split a row or a column.
std::string TabSeparatedRow(const std::vector<std::string>& cells);

// The cells as one CSV record ending in CR LF: a cell with a comma, a quote, a line break or
// a leading or trailing space is quoted, its quotes doubled.
std::string CsvRow(const std::vector<std::string>& cells);

} // namespace tavlon
