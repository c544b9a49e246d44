#pragma once
// The text elements of an SVG drawing, read without an XML library: what letter a picture
// shows, and in which colour (its own fill, or that of the groups it stands in).

#include <string>
#include <string_view>
#include <vector>

namespace tavlon::test {

struct SvgText {
    std::string text; // as written, entities undone
    std::string fill; // "#rrggbb", lower case
};

std::vector<SvgText> SvgTexts(std::string_view svg);

// How many text elements show text in fill.
int CountSvgTexts(const std::vector<SvgText>& texts, std::string_view text, std::string_view fill);

} // namespace tavlon::test
