/*
 * Turns one book's OSIS XML into a list of verses, each a string of one-byte letter codes.
 * ReadWlcBook loads the document and hands it to BookReader, whose Visit walks the element tree
 * and passes every verse element to ReadVerse. ReadVerse checks the reference, then gathers
 * letters through CollectVerseLetters, which finds the words, and CollectWordLetters, which
 * encodes each letter with HebrewLetterCode and sets the word and verse start bits. Verses go
 * straight into the caller's vector, so a failure part way through cuts the vector back to its old
 * size.
 */
#include "wlc_reader.h"

#include "xml_file.h"

#include <cstring>
#include <system_error>

#include <pugixml.hpp>

#include "base/utf8.h"

namespace tavlon::corpus_tool {

namespace {

// Checks the node type first, so text and other non-element nodes never match.
bool IsNamed(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Appends the letters of the text under a `w` element. Everything in it counts (the large,
// small and suspended letters are `seg` children) except notes, which hold the qere.
void CollectWordLetters(const pugi::xml_node& node, std::string& verse, bool& wordStarted) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Both plain text and CDATA sections carry letters; points, accents and other code points
        // get code 0 and are dropped.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const std::string_view text = child.value();
            for (std::size_t pos = 0; pos < text.size();) {
                const unsigned char code = HebrewLetterCode(NextCodePoint(text, pos));
                if (code == 0)
                    continue;
                unsigned char byte = code;
                // wordStarted is shared with the recursive calls for seg children, so a large or
                // suspended letter inside a word does not start a new word; only the first kept
                // letter of the w element gets the word bit.
                if (!wordStarted) {
                    byte |= kWordStartBit;
                    wordStarted = true;
                }
                // Each verse gets its own string, so only its first letter gets the verse bit, and
                // that letter also carries the word bit.
                if (verse.empty())
                    byte |= kVerseStartBit;
                verse.push_back(static_cast<char>(byte));
            }
        } else if (child.type() == pugi::node_element && !IsNamed(child, "note")) {
            CollectWordLetters(child, verse, wordStarted);
        }
    }
}

// Words are the `w` elements; notes (with the qere readings inside) and the marks between
// words (`seg`: maqqef, sof pasuq, paseq, the pe and samekh paragraph signs) are skipped.
void CollectVerseLetters(const pugi::xml_node& node, std::string& verse) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || IsNamed(child, "note"))
            continue;
        if (IsNamed(child, "w")) {
            // Each w element starts its own word, even when the one before it produced no letters.
            bool wordStarted = false;
            CollectWordLetters(child, verse, wordStarted);
        } else if (!IsNamed(child, "seg")) {
            CollectVerseLetters(child, verse);
        }
    }
}

// Holds the output vector by reference; last and any remember the previous verse, so references
// must strictly increase across the whole file.
struct BookReader {
    int book;
    std::span<const BookInfo> books;
    std::vector<HebrewVerse>& out;
    std::string error;
    bool any = false;
    VerseRef last{};

    bool Visit(const pugi::xml_node& node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (IsNamed(child, "verse")) {
                if (!ReadVerse(child))
                    return false;
            } else if (!IsNamed(child, "header") && !Visit(child)) {
                return false;
            }
        }
        return true;
    }

    bool ReadVerse(const pugi::xml_node& node) {
        const char* id = node.attribute("osisID").value();
        const auto ref = ParseOsisRef(id, books);
        // An osisID that does not parse, or that names another book, stops the whole read.
        if (!ref || ref->book != book) {
            error = std::string("verse osisID \"") + id + "\" is not a verse of " +
                    std::string(books[book].osis);
            return false;
        }
        // Requiring last < ref rejects both a repeat and a step back; the first verse skips the
        // check.
        if (any && !(last < *ref)) {
            error = "verse " + FormatRef(*ref, books) + " is out of order or repeated";
            return false;
        }
        if (ref->chapter > 255 || ref->verse > 255) {
            error = "verse " + FormatRef(*ref, books) + " does not fit the index (max 255)";
            return false;
        }
        // A verse with no letters is still added, with an empty letters string.
        HebrewVerse verse{*ref, {}};
        CollectVerseLetters(node, verse.letters);
        out.push_back(std::move(verse));
        last = *ref;
        any = true;
        return true;
    }
};

} // namespace

unsigned char HebrewLetterCode(char32_t cp) {
    if (cp < 0x5D0 || cp > 0x5EA)
        return 0;
    switch (cp) { // final kaf, mem, nun, pe, tsadi are stored as the regular letter
    case 0x5DA:
    case 0x5DD:
    case 0x5DF:
    case 0x5E3:
    case 0x5E5:
        // Each final form sits one code point below its regular form, so final kaf 0x5DA becomes
        // kaf 0x5DB.
        ++cp;
        break;
    default:
        break;
    }
    // Alef 0x5D0 gives 0xE0 & 0x3F = 0x20 and tav 0x5EA gives 0xFA & 0x3F = 0x3A, so letters map
    // to 32 to 58 and never collide with 0, the no-letter result.
    return static_cast<unsigned char>((0xE0 + (cp - 0x5D0)) & 0x3F);
}

bool ReadWlcBook(const std::filesystem::path& file, int book, std::span<const BookInfo> books,
                 std::vector<HebrewVerse>& out, std::string& error) {
    pugi::xml_document doc;
    if (!LoadXmlFile(file, "the WLC book file of " + std::string(books[book].osis), doc, error))
        return false;
    const std::size_t before = out.size();
    BookReader reader{book, books, out, {}};
    if (!reader.Visit(doc)) {
        // Drops only the verses this call appended, leaving whatever out held before.
        out.resize(before);
        error = file.string() + ": " + reader.error;
        return false;
    }
    // A file that parsed but held no verse element is an error.
    if (out.size() == before) {
        error = file.string() + ": no verses found";
        return false;
    }
    return true;
}

} // namespace tavlon::corpus_tool
