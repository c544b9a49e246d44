#pragma once
// The result lines of the reports are columns of fixed width in a fixed-pitch font: each text
// is followed by blanks up to its column's width. A longer text is kept whole and pushes the
// following columns right, so nothing a user searched for is ever cut.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tavlon {

struct PaddedColumn {
    std::string_view text;
    std::size_t width;
};

std::string PaddedColumns(std::initializer_list<PaddedColumn> columns);

} // namespace tavlon
