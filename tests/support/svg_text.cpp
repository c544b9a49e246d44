/*
 * Scans SVG markup as plain text for g and text tags, keeps a stack of inherited fills, and
 * returns each text element's content with its effective fill. Each '<' starts a tag that ends at
 * the next '>'. A closing group pops the stack, and an opening group pushes its own fill or the
 * enclosing one. A text element takes everything up to its closing tag, so markup nested inside it
 * stays in its text.
 */
#include "support/svg_text.h"

#include <algorithm>
#include <cctype>

namespace tavlon::test {

namespace {

std::string Unescape(std::string text) {
    // &amp; is replaced last, so an escaped entity such as &amp;lt; becomes the literal &lt;
    // rather than <. Each search resumes after the inserted character, so the replacement is never
    // rescanned.
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    return text;
}

} // namespace

std::string FillOf(std::string_view attributes) {
    constexpr std::string_view kFill = " fill=\"";
    // Only the first fill attribute counts. The leading space and the =" stop a longer name such
    // as fill-opacity from matching.
    const std::size_t fill = attributes.find(kFill);
    if (fill == std::string_view::npos)
        return {};
    const std::size_t from = fill + kFill.size();
    // If the closing quote is missing, find returns npos and substr takes the rest of the tag.
    // Lower-casing makes "#FF0000" and "#ff0000" compare equal.
    std::string value(attributes.substr(from, attributes.find('"', from) - from));
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

std::vector<SvgText> SvgTexts(std::string_view svg) {
    std::vector<SvgText> texts;
    // The fills of the open groups, which the text inside them takes unless it has its own.
    std::vector<std::string> groups;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        const std::size_t tagEnd = svg.find('>', at);
        // An unterminated tag ends the scan, and the texts found so far are returned.
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view tag = svg.substr(at, tagEnd - at);
        if (tag.starts_with("</g")) {
            // A closing group with no open group is ignored rather than underflowing the stack.
            if (!groups.empty())
                groups.pop_back();
        } else if (tag.starts_with("<g ") || tag == "<g") {
            // A group without a fill inherits the enclosing one, so the top of the stack is always
            // the fill in force.
            std::string fill = FillOf(tag);
            if (fill.empty() && !groups.empty())
                fill = groups.back();
            // The tag excludes its '>', so a trailing '/' marks a self-closed group, which opens
            // nothing and is not pushed.
            if (!tag.ends_with("/"))
                groups.push_back(fill);
        } else if (tag.starts_with("<text")) {
            const std::size_t close = svg.find("</text>", tagEnd);
            // A text element with no closing tag ends the scan.
            if (close == std::string_view::npos)
                break;
            SvgText text;
            text.text = Unescape(std::string(svg.substr(tagEnd + 1, close - tagEnd - 1)));
            text.fill = FillOf(tag);
            if (text.fill.empty() && !groups.empty())
                text.fill = groups.back();
            texts.push_back(std::move(text));
            // Jumping to the closing tag keeps tags inside the text, such as nested spans, away
            // from the group stack.
            at = close;
        }
    }
    return texts;
}

int CountSvgTexts(const std::vector<SvgText>& texts, std::string_view text, std::string_view fill) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const SvgText& t) {
        return t.text == text && t.fill == fill;
    }));
}

} // namespace tavlon::test
