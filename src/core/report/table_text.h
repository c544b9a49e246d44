#pragma once
// Rows of a result list as text for other programs: tab-separated lines for the clipboard,
// comma-separated values (RFC 4180) and a printable HTML page for files. Cells are UTF-8 with
// Hebrew in reading order, so any program shows them as the list does.

#include <iosfwd>
#include <optional>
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

// The forms a result table is written in: tab-separated lines without a heading (the
// terminal's rows), CSV with the columns as its first record, one JSON array of objects keyed
// by the columns, or the HTML page.
enum class TableFormat { kText, kCsv, kJson, kHtml };

// "text", "csv", "json" or "html", as the terminal's --format names them.
std::optional<TableFormat> TableFormatNamed(std::string_view name);

// A table written row by row, so that a search of millions of rows streams: the beginning at
// construction (the head's title, about and columns; its rows are not written), each Row as it
// comes, the end at Finish.
// The whole table in one format (its title and about lines only in an HTML page).
bool WriteResultTable(std::ostream& out, TableFormat format, const ResultTable& table);

class TableWriter {
public:
    TableWriter(std::ostream& out, TableFormat format, const ResultTable& head);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void Row(const std::vector<std::string>& cells);
    // Ends the table, with the lines of after below an HTML table (a count known only at the
    // end); false when the stream failed.
    bool Finish(const std::vector<std::string>& after = {});
    std::size_t Rows() const { return rows_; }

private:
    std::ostream& out_;
    TableFormat format_;
    std::vector<std::string> columns_;
    std::size_t rows_ = 0;
};

} // namespace tavlon
