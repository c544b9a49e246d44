#include "import/source_rows.h"

namespace tavlon {

namespace {

// Where to cut a row that does not fit: after the last space, else before the last character
// (with the marks that follow it) that still leaves something on the row.
std::size_t CutOf(const std::string& line, std::size_t afterSpace,
                  const std::array<bool, 256>& joinsPrevious) {
    if (afterSpace > 0)
        return afterSpace;
    std::size_t cut = line.size() - 1;
    while (cut > 0 && joinsPrevious[static_cast<std::uint8_t>(line[cut])])
        --cut;
    // One character with its marks wider than the window goes on a row of its own.
    return cut > 0 ? cut : line.size();
}

} // namespace

std::vector<SourceRow> LayOutSourceRows(const SourceRowsInput& input) {
    std::vector<SourceRow> out;
    if (!input.byteAt || !input.fits)
        return out;
    std::string line;
    std::size_t afterSpace = 0; // length of line up to its last space; 0 without one
    bool lineEnded = false;
    int used = 0;
    for (std::uint32_t p = input.start; used <= input.rows; ++p) {
        const int read = p == 0xFFFFFFFF ? -1 : input.byteAt(p);
        if (read < 0)
            break;
        std::uint8_t b = static_cast<std::uint8_t>(read);
        if (input.sourceMap[b] != 0)
            b = input.sourceMap[b];
        if (b == '\r' || b == '\n') {
            // A CR LF pair, or empty lines, end only one line.
            if (!lineEnded) {
                out.push_back({std::move(line), true});
                used += 2;
                line.clear();
                afterSpace = 0;
                lineEnded = true;
            }
            continue;
        }
        lineEnded = false;
        if (b < 0x20 || b == 0x7F)
            b = ' ';
        line += static_cast<char>(b);
        if (b == ' ')
            afterSpace = line.size();
        while (line.size() > 1 && !input.fits(line) && used <= input.rows) {
            const std::size_t cut = CutOf(line, afterSpace, input.joinsPrevious);
            out.push_back({line.substr(0, cut), false});
            ++used;
            line.erase(0, cut);
            afterSpace = 0;
        }
    }
    if (!line.empty() && used <= input.rows)
        out.push_back({std::move(line), false});
    return out;
}

} // namespace tavlon
