/*
 * Tests the KJV markup cleaner and the word splitter. Each CleaningCase gives raw verse markup and
 * the body and canonical title that CleanVerseMarkup must produce. The table covers word elements,
 * notes, divine names, psalm titles, typography, leftover markers and block breaks. In every case
 * no non-ASCII character may be dropped, and a separate test checks the counters for dropped and
 * repaired input.
 */
#include "english_text.h"

#include <gtest/gtest.h>

namespace tavlon::corpus_tool {
namespace {

struct CleaningCase {
    // what names the case in the failure trace, and title is empty when the verse has no canonical
    // title.
    const char* what;
    const char* markup;
    const char* body;
    const char* title;
};

TEST(CleanVerseMarkup, KeepsTheWordsAndDropsEverythingElse) {
    const CleaningCase cases[] = {
        {"Strong's numbers are attributes; words of w and transChange stay",
         R"(In the <w lemma="strong:H7225">beginning</w> <transChange type="added">was</transChange> God.)",
         "In the beginning was God.", ""},
        {"a footnote goes with everything inside it",
         R"(the <w>darkness</w>.<note placement="foot"><reference type="annotateRef">1.4 </reference>Heb. between <divineName>LORD</divineName></note> And)",
         "the darkness. And", ""},
        {"the divine name keeps its letters and a following apostrophe stays attached",
         R"(the <divineName><w lemma="strong:H3068">LORD</w></divineName>’s house)",
         "the LORD's house", ""},
        {"a canonical psalm title is kept apart from the body",
         R"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">A <w>Psalm</w> of David.</title> <lg sID="g1"/><l level="1" sID="g2"/><div type="x-milestone" subType="x-preverse" eID="pv1"/><divineName><w>LORD</w></divineName>, how!)",
         "LORD, how!", "A Psalm of David."},
        {"a non-canonical title (Psalm 119's acrostic) is dropped with its Hebrew letter",
         R"(<title><foreign>ב BETH.</foreign></title> <l level="1" sID="x"/>Wherewith shall)",
         "Wherewith shall", ""},
        {"typographic quotes and dashes become ASCII, the pilcrow goes, entities are decoded",
         "¶ He said, “Go” — ‘now’ – &amp; &lt;then&gt; &#65;&#x42;",
         "He said, \"Go\" - 'now' - & <then> AB", ""},
        {"a leftover USFM marker and its orphan end tag are removed",
         R"(the \nd <w>LORD</w></divineName> will)", "the LORD will", ""},
        {"a stray end tag inside a note does not end the note",
         R"(x<note>a </divineName> b</note> y)", "x y", ""},
        {"block markers separate words; whitespace is collapsed",
         "first<lb type=\"x-p\"/>second  \t third<div eID=\"p\" type=\"x-p\"/>",
         "first second third", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CleanVerse clean = CleanVerseMarkup(c.markup);
        EXPECT_EQ(clean.body, c.body);
        EXPECT_EQ(clean.title, c.title);
        // Every character in these cases is kept, turned into ASCII or removed as markup, so none
        // counts as dropped.
        EXPECT_EQ(clean.droppedNonAscii, 0);
    }
}

TEST(CleanVerseMarkup, CountsWhatItHadToDropOrRepair) {
    // Outside the note, ∑ and é are non-ASCII with no ASCII form, and the \nd marker and the
    // orphan end tag are the two stray pieces. The note is removed whole, together with the second
    // ∑ and \nd inside it.
    const CleanVerse clean = CleanVerseMarkup(R"(a ∑ b \nd c</divineName> é<note>∑ \nd</note>)");
    EXPECT_EQ(clean.body, "a b c");
    EXPECT_EQ(clean.droppedNonAscii, 2); // inside a note nothing is counted
    EXPECT_EQ(clean.strayMarkup, 2);
}

TEST(SplitWords, SplitsOnWhitespaceOnly) {
    // "\t" in the literal is a tab, so "said\the" splits into "said" and "he". Hyphens, quotes and
    // punctuation stay inside their words.
    EXPECT_EQ(SplitWords("  Bath-sheba. \"Go,\"  said\the "),
              (std::vector<std::string>{"Bath-sheba.", "\"Go,\"", "said", "he"}));
    // Whitespace alone gives no words, not one empty word.
    EXPECT_TRUE(SplitWords(" \t ").empty());
}

} // namespace
} // namespace tavlon::corpus_tool
