#include "report/table_text.h"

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

} // namespace tavlon
