/*
 * Joins the column texts into one line, padding each shorter text with spaces to its width; a
 * longer text stays whole.
 */
#include "report/padded_columns.h"

namespace tavlon {

std::string PaddedColumns(std::initializer_list<PaddedColumn> columns) {
    std::string line;
    for (const PaddedColumn& column : columns) {
        line += column.text;
        if (column.text.size() < column.width)
            line.append(column.width - column.text.size(), ' ');
    }
    return line;
}

} // namespace tavlon
