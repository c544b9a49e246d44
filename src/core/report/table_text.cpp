#include "report/table_text.h"

#include "base/utf8.h"

#include <ostream>

namespace tavlon {

std::string TabSeparatedRow(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += '\t';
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
        const bool quoted = cell.find_first_of(",\"\r\n") != std::string::npos ||
                            (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
        if (!quoted) {
            record += cell;
            continue;
        }
        record += '"';
        for (const char c : cell) {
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
        const char32_t c = NextCodePoint(text, at);
        if (c >= 0x0590 && c <= 0x05FF)
            return true;
    }
    return false;
}

std::string Cell(const char* tag, const std::string& text) {
    const std::string open = HasHebrew(text) ? std::string("<") + tag + " dir=\"rtl\" lang=\"he\">"
                                             : std::string("<") + tag + ">";
    return open + EscapeHtml(text) + "</" + tag + ">";
}

} // namespace

bool WriteHtmlTable(std::ostream& out, const ResultTable& table) {
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << EscapeHtml(table.title) << "</title>\n"
        << "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
           "th,td{border:1px solid #999;padding:2px 8px;text-align:start}"
           "@media print{th{background:none}}</style>\n</head>\n<body>\n<h1>"
        << EscapeHtml(table.title) << "</h1>\n";
    for (const std::string& line : table.about)
        out << "<p>" << EscapeHtml(line) << "</p>\n";
    out << "<table>\n<tr>";
    for (const std::string& column : table.columns)
        out << Cell("th", column);
    out << "</tr>\n";
    for (const std::vector<std::string>& row : table.rows) {
        out << "<tr>";
        for (const std::string& cell : row)
            out << Cell("td", cell);
        out << "</tr>\n";
    }
    out << "</table>\n</body>\n</html>\n";
    return static_cast<bool>(out);
}

} // namespace tavlon
