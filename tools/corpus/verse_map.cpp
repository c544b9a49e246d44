/*
 * Loads the XML through LoadXmlFile and checks that the root is <verseMap>. It then reads every
 * <verse> child of every <book> child in document order. Each wlc and kjv attribute is an OSIS
 * reference with an optional "!a" or "!b" suffix, and type must be "full" or "partial". The first
 * unreadable entry stops the read with a message quoting all three attributes. out is assigned
 * only after every entry parsed.
 */
#include "verse_map.h"

#include "xml_file.h"

#include <cstring>
#include <optional>
#include <system_error>

#include <pugixml.hpp>

namespace tavlon::corpus_tool {

namespace {

// part stays 0 when the text has no "!" suffix.
struct PartRef {
    VerseRef ref;
    char part = 0;
};

// "Gen.32.1", "1Kgs.18.34!a".
std::optional<PartRef> ParsePartRef(std::string_view text, std::span<const BookInfo> books) {
    PartRef out;
    // Everything after the first "!" must be exactly "a" or "b". "1Kgs.18.34!ab", "!c" and
    // "Gen.1.1!a!b" are all rejected.
    const auto bang = text.find('!');
    if (bang != std::string_view::npos) {
        const std::string_view part = text.substr(bang + 1);
        if (part != "a" && part != "b")
            return std::nullopt;
        out.part = part[0];
        text = text.substr(0, bang);
    }
    const auto ref = ParseOsisRef(text, books);
    if (!ref)
        return std::nullopt;
    out.ref = *ref;
    return out;
}

} // namespace

bool ReadVerseMap(const std::filesystem::path& file, std::span<const BookInfo> books,
                  std::vector<VerseMapEntry>& out, std::string& error) {
    pugi::xml_document doc;
    if (!LoadXmlFile(file, "the WLC to KJV verse map", doc, error))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "verseMap") != 0) {
        error = file.string() + ": not a verse map (root element <" + root.name() + ">)";
        return false;
    }
    std::vector<VerseMapEntry> entries;
    for (const pugi::xml_node& bookNode : root.children("book")) {
        for (const pugi::xml_node& verse : bookNode.children("verse")) {
            // A missing attribute yields empty text, which fails to parse and triggers the error
            // below.
            const std::string_view wlc = verse.attribute("wlc").value();
            const std::string_view kjv = verse.attribute("kjv").value();
            const std::string_view type = verse.attribute("type").value();
            const auto wlcRef = ParsePartRef(wlc, books);
            const auto kjvRef = ParsePartRef(kjv, books);
            if (!wlcRef || !kjvRef || (type != "full" && type != "partial")) {
                error = file.string() + ": cannot read the entry wlc=\"" + std::string(wlc) +
                        "\" kjv=\"" + std::string(kjv) + "\" type=\"" + std::string(type) + "\"";
                return false;
            }
            // Only "full" and "partial" reach this point, so partial is true exactly for
            // "partial".
            entries.push_back(VerseMapEntry{wlcRef->ref, wlcRef->part, kjvRef->ref, kjvRef->part,
                                            type == "partial"});
        }
    }
    out = std::move(entries);
    return true;
}

} // namespace tavlon::corpus_tool
