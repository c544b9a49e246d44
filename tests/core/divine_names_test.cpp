#include "text_search/divine_names.h"

#include "corpus/hebrew_letters.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// A Hebrew line as a pane draws it, from keys in reading order ('-' passes through).
std::string Drawn(const std::string& keys) {
    return ReverseString(KeyboardToHebrew(keys));
}

TEST(DivineNames, HebrewNamesAreHyphenatedInDrawingOrder) {
    struct Case {
        const char* line;     // reading order, keys
        const char* expected; // reading order, keys
    } cases[] = {
        {"crtah, crt tkvho t, vanho", "crtah, crt t-vho t, vanho"}, // five-letter name: its lamed
        {"tkvho", "t-vho"},                                         // alone on the line
        {"uhtnr hvuv tk", "uhtnr -vuv tk"},                         // four-letter name: its yod
        {"hh", "-h"},                                               // yod yod: the one read first
        {"utkvho", "utkvh-"}, // a word ending in the five-letter name: its final mem
        {"vtkvho vvo", "vtkvh- vvo"},
        {"uhvuv", "uhv-v"}, // a word ending in the four-letter name: its vav
        // Every occurrence: a second whole-word name is still a whole word, not a word
        // ending in the name (Genesis 1:4 has two on one line).
        {"tkvho tkvho hvuv hvuv", "t-vho t-vho -vuv -vuv"},
        {"uhrt tkvho t, vtur fh yuc uhcsk tkvho", "uhrt t-vho t, vtur fh yuc uhcsk t-vho"},
        {"utkvho tkvho uhvuv hvuv", "utkvh- t-vho uhv-v -vuv"},
        {"hvuv tkvhnu", "-vuv tkvhnu"}, // the name inside a longer word stays
        {"bhh tkv", "bhh tkv"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HyphenateDivineNames(Drawn(c.line)), Drawn(c.expected)) << c.line;
}

TEST(DivineNames, GodAsAWholeWord) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"In the beginning God created", "In the beginning G-d created"},
        {"God", "G-d"},
        {"God God", "G-d G-d"},
        {"And God, the Gods of godly men", "And God, the Gods of godly men"}, // not between blanks
        {"god", "god"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HyphenateDivineNames(c.line), c.expected) << c.line;
}

} // namespace
} // namespace tavlon
