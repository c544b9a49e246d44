#include "support/svg_text.h"

#include <algorithm>
#include <cctype>

namespace tavlon::test {

namespace {

std::string Unescape(std::string text) {
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    return text;
}

} // namespace

std::vector<SvgText> SvgTexts(std::string_view svg) {
    std::vector<SvgText> texts;
    constexpr std::string_view kOpen = "<text", kClose = "</text>", kFill = " fill=\"";
    for (std::size_t at = svg.find(kOpen); at != std::string_view::npos;
         at = svg.find(kOpen, at + 1)) {
        const std::size_t tagEnd = svg.find('>', at);
        const std::size_t close = svg.find(kClose, at);
        if (tagEnd == std::string_view::npos || close == std::string_view::npos || close < tagEnd)
            break;
        const std::string_view attributes = svg.substr(at, tagEnd - at);
        SvgText text;
        text.text = Unescape(std::string(svg.substr(tagEnd + 1, close - tagEnd - 1)));
        if (const std::size_t fill = attributes.find(kFill); fill != std::string_view::npos) {
            const std::size_t from = fill + kFill.size();
            text.fill = std::string(attributes.substr(from, attributes.find('"', from) - from));
        }
        std::transform(text.fill.begin(), text.fill.end(), text.fill.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        texts.push_back(std::move(text));
    }
    return texts;
}

int CountSvgTexts(const std::vector<SvgText>& texts, std::string_view text, std::string_view fill) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const SvgText& t) {
        return t.text == text && t.fill == fill;
    }));
}

} // namespace tavlon::test
