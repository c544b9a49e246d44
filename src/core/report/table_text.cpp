/*
 * Writes result tables as tab-separated text, CSV, JSON or an HTML page. TableWriter writes the
 * head when constructed, each row as Row is called, and the closing text in Finish, so rows stream
 * without the whole table held in memory. WriteResultTable drives a TableWriter over a complete
 * ResultTable. The writer must be used in that order: construct, Row any number of times, then
 * Finish once.
 */
#include "report/table_text.h"

#include "base/json_text.h"
#include "base/utf8.h"

#include <ostream>

namespace tavlon {

std::string TabSeparatedRow(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += '\t';
        // Tabs and line breaks become spaces, so a cell cannot add a column or a row; "a\tb" gives
        // "a b".
        for (const char c : cells[i])
            line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    line += '\n';
    return line;
}

std::string CsvRow(const std::vector<std::string>& cells) {
    std::string record;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            record += ',';
        const std::string& cell = cells[i];
        // Quoting also keeps a leading or trailing space as part of the cell; " x" is written as
        // "\" x\"".
        const bool quoted = cell.find_first_of(",\"\r\n") != std::string::npos ||
                            (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
        if (!quoted) {
            record += cell;
            continue;
        }
        record += '"';
        for (const char c : cell) {
            // Inside a quoted cell each quote is doubled: a"b becomes "a""b".
            if (c == '"')
                record += '"';
            record += c;
        }
        record += '"';
    }
    record += "\r\n";
    return record;
}

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

bool HasHebrew(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Decodes one code point at a time; any character in the Hebrew block U+0590 to U+05FF,
        // points and cantillation marks included, counts.
        const char32_t c = NextCodePoint(text, at);
        if (c >= 0x0590 && c <= 0x05FF)
            return true;
    }
    return false;
}

std::string Cell(const char* tag, const std::string& text) {
    // Hebrew cells get dir and lang attributes so the browser orders them right to left; other
    // cells get a bare tag.
    const std::string open = HasHebrew(text) ? std::string("<") + tag + " dir=\"rtl\" lang=\"he\">"
                                             : std::string("<") + tag + ">";
    return open + EscapeHtml(text) + "</" + tag + ">";
}

} // namespace

bool WriteHtmlTable(std::ostream& out, const ResultTable& table) {
    // The same output as WriteResultTable in kHtml, with no lines after the table.
    return WriteResultTable(out, TableFormat::kHtml, table);
}

bool WriteResultTable(std::ostream& out, TableFormat format, const ResultTable& table) {
    TableWriter writer(out, format, table);
    // Rows go out one at a time, and Finish gets no lines to put after the table.
    for (const std::vector<std::string>& row : table.rows)
        writer.Row(row);
    return writer.Finish();
}

std::optional<TableFormat> TableFormatNamed(std::string_view name) {
    if (name == "text")
        return TableFormat::kText;
    if (name == "csv")
        return TableFormat::kCsv;
    if (name == "json")
        return TableFormat::kJson;
    if (name == "html")
        return TableFormat::kHtml;
    return std::nullopt;
}

TableWriter::TableWriter(std::ostream& out, TableFormat format, const ResultTable& head)
    : out_(out), format_(format), columns_(head.columns) {
    // Only the head is written here: nothing for text, the column names as the first record for
    // CSV, the opening bracket for JSON, and for HTML the page head, heading, about lines and
    // header row.
    switch (format_) {
    case TableFormat::kText:
        break;
    case TableFormat::kCsv:
        out_ << CsvRow(columns_);
        break;
    case TableFormat::kJson:
        out_ << "[";
        break;
    case TableFormat::kHtml:
        out_ << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
             << EscapeHtml(head.title) << "</title>\n"
             << "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                "th,td{border:1px solid #999;padding:2px 8px;text-align:start}"
                "@media print{th{background:none}}</style>\n</head>\n<body>\n<h1>"
             << EscapeHtml(head.title) << "</h1>\n";
        for (const std::string& line : head.about)
            out_ << "<p>" << EscapeHtml(line) << "</p>\n";
        out_ << "<table>\n<tr>";
        for (const std::string& column : columns_)
            out_ << Cell("th", column);
        out_ << "</tr>\n";
        break;
    }
}

void TableWriter::Row(const std::vector<std::string>& cells) {
    switch (format_) {
    case TableFormat::kText:
        out_ << TabSeparatedRow(cells);
        break;
    case TableFormat::kCsv:
        out_ << CsvRow(cells);
        break;
    case TableFormat::kJson: {
        // rows_ tells whether an object came before, so each object after the first is preceded by
        // a comma and the array stays valid JSON.
        std::string object = rows_ > 0 ? ",\n{" : "\n{";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                object += ", ";
            // Keys are the column names by position; a cell beyond them is keyed "column N"
            // counting from 1, so the fourth cell of a three-column table gets "column 4".
            AppendJsonString(object,
                             i < columns_.size() ? columns_[i] : "column " + std::to_string(i + 1));
            object += ": ";
            AppendJsonString(object, cells[i]);
        }
        out_ << object << "}";
        break;
    }
    case TableFormat::kHtml:
        out_ << "<tr>";
        for (const std::string& cell : cells)
            out_ << Cell("td", cell);
        out_ << "</tr>\n";
        break;
    }
    // Counted in every format; the JSON comma and Rows() both read it.
    ++rows_;
}

bool TableWriter::Finish(const std::vector<std::string>& after) {
    // With no rows the array closes on the same line as "[]"; otherwise the bracket goes on a new
    // line after the last object.
    if (format_ == TableFormat::kJson) {
        out_ << (rows_ > 0 ? "\n]\n" : "]\n");
    } else if (format_ == TableFormat::kHtml) {
        out_ << "</table>\n";
        // The after lines are written only for HTML; the other formats ignore them.
        for (const std::string& line : after)
            out_ << "<p>" << EscapeHtml(line) << "</p>\n";
        out_ << "</body>\n</html>\n";
    }
    // Flushing before the check lets the returned state include errors from buffered writes.
    out_.flush();
    return static_cast<bool>(out_);
}

} // namespace tavlon
