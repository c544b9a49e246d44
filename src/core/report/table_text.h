#pragma once
// Rows of a result list as text for other programs: tab-separated lines for the clipboard,
// comma-separated values (RFC 4180) and a printable HTML page for files. Cells are UTF-8 with
// Hebrew in reading order, so any program shows them as the list does.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// The cells joined by tabs, ending in a newline. A tab or line break inside a cell becomes a
// space, so a cell can never split a row or a column.
std::string TabSeparatedRow(const std::vector<std::string>& cells);

// The cells as one CSV record ending in CR LF: a cell with a comma, a quote, a line break or
// a leading or trailing space is quoted, its quotes doubled.
std::string CsvRow(const std::vector<std::string>& cells);

// Text made safe inside HTML: &, <, >, " and ' as entities.
std::string EscapeHtml(std::string_view text);

// A result list as one HTML page: its title as the heading, the lines that say what was
// searched, then a table of the columns and rows. A cell with Hebrew letters is marked right
// to left, so a browser lays it out as Hebrew reads. False when the stream failed.
struct ResultTable {
    std::string title;
    std::vector<std::string> about; // what was searched, a line each
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};
bool WriteHtmlTable(std::ostream& out, const ResultTable& table);

} // namespace tavlon
