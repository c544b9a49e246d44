/*
 * Tests MapEnglishToHebrew, which spreads KJV words over the Hebrew verse division using a
 * WLC-to-KJV verse map. A World holds Hebrew verses given only by their letter counts, KJV verses
 * split into title words and body words, and the map entries. Run maps them and joins each Hebrew
 * verse's words back into text. The cases cover psalm titles, one KJV verse shared by several
 * Hebrew verses, partial map entries, KJV verses with no Hebrew verse, and maps that name verses
 * neither text has.
 */
#include "versification.h"

#include "english_text.h"

#include <gtest/gtest.h>

namespace tavlon::corpus_tool {
namespace {

// The position of a book in this array is the book number used in VerseRef, named by the constants
// below.
constexpr BookInfo kBooks[] = {{"Num", "Numbers"}, {"1Kgs", "I Kings"}, {"Ps", "Psalms"}};
constexpr int kNum = 0, kKgs = 1, kPs = 2;

// A small world: Hebrew verses with a given number of letters, KJV verses with text.
struct World {
    std::vector<HebrewVerse> hebrew;
    KjvText kjv;
    std::vector<VerseMapEntry> map;

    void Hebrew(VerseRef ref, std::size_t letters) {
        // The letters are filler: these tests vary only how many there are.
        hebrew.push_back({ref, std::string(letters, '\x20')});
    }
    void Kjv(VerseRef ref, const char* body, const char* title = "") {
        // Title and body are split into words separately, and an empty title gives no title words.
        kjv.verses.push_back({ref, SplitWords(title), SplitWords(body)});
    }
    void Map(VerseRef wlc, VerseRef kjvRef, char wlcPart = 0, char kjvPart = 0) {
        // The last field is true when either side names a part, marking the entry as partial; a
        // part of 0 means the whole verse.
        map.push_back({wlc, wlcPart, kjvRef, kjvPart, wlcPart || kjvPart});
    }

    // The English of each Hebrew verse, as text.
    std::vector<std::string> Run(MappedEnglish& mapped) {
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value. On failure, the texts are still built from whatever mapped holds.
        EXPECT_TRUE(MapEnglishToHebrew(hebrew, kjv, map, kBooks, mapped, error)) << error;
        std::vector<std::string> texts;
        for (const auto& words : mapped.words) {
            std::string text;
            for (const auto& w : words)
                text += (text.empty() ? "" : " ") + w;
            texts.push_back(text);
        }
        return texts;
    }
};

TEST(MapEnglishToHebrew, PsalmTitleGoesToTheHebrewVersesThatCountIt) {
    World w;
    // Psalm 3: the Hebrew counts the title as verse 1; the map has no entry for it.
    w.Hebrew({kPs, 3, 1}, 27);
    w.Hebrew({kPs, 3, 2}, 23);
    w.Hebrew({kPs, 3, 3}, 30);
    w.Kjv({kPs, 3, 1}, "LORD, how are they increased!", "A Psalm of David, when he fled.");
    w.Kjv({kPs, 3, 2}, "Many there be.");
    w.Map({kPs, 3, 2}, {kPs, 3, 1});
    w.Map({kPs, 3, 3}, {kPs, 3, 2});
    // Psalm 51: a two-verse title, split at the clause boundary nearest the proportional point.
    w.Hebrew({kPs, 51, 1}, 14);
    w.Hebrew({kPs, 51, 2}, 29);
    w.Hebrew({kPs, 51, 3}, 40);
    w.Kjv({kPs, 51, 1}, "Have mercy upon me, O God.",
          "To the chief Musician, A Psalm of David, when Nathan the prophet came unto him, "
          "after he had gone in to Bath-sheba.");
    w.Map({kPs, 51, 2}, {kPs, 51, 1});
    w.Map({kPs, 51, 3}, {kPs, 51, 1});
    MappedEnglish mapped;
    EXPECT_EQ(w.Run(mapped), (std::vector<std::string>{
                                 "A Psalm of David, when he fled.",
                                 "LORD, how are they increased!",
                                 "Many there be.",
                                 "To the chief Musician, A Psalm of David,",
                                 "when Nathan the prophet came unto him, after he had gone in to "
                                 "Bath-sheba.",
                                 "Have mercy upon me, O God.",
                             }));
    // Two splits are reported, and none of these KJV verses is merged or attached.
    EXPECT_EQ(mapped.report.splits.size(), 2u);
    EXPECT_TRUE(mapped.report.merges.empty());
    EXPECT_TRUE(mapped.report.attachments.empty());
}

TEST(MapEnglishToHebrew, SharedVerseIsSplitAtAClauseBoundaryNeverLeavingAPartEmpty) {
    World w;
    // Hebrew Num 25:19 is the opening clause of KJV Num 26:1, which Hebrew 26:1 also takes.
    w.Hebrew({kNum, 25, 18}, 60);
    // Hebrew 25:19 has 13 of the 49 letters that share KJV 26:1, which is about 6 of its 24 words.
    // The nearest clause end is the comma after "plague", word 8.
    w.Hebrew({kNum, 25, 19}, 13);
    w.Hebrew({kNum, 26, 1}, 36);
    w.Kjv({kNum, 25, 18}, "For they vex you.");
    w.Kjv({kNum, 26, 1}, "And it came to pass after the plague, that the LORD spake unto Moses "
                         "and unto Eleazar the son of Aaron the priest, saying,");
    w.Map({kNum, 25, 19}, {kNum, 26, 1});
    MappedEnglish mapped;
    const auto texts = w.Run(mapped);
    EXPECT_EQ(texts[1], "And it came to pass after the plague,");
    EXPECT_EQ(texts[2], "that the LORD spake unto Moses and unto Eleazar the son of Aaron the "
                        "priest, saying,");
    ASSERT_EQ(mapped.report.splits.size(), 1u);
    // The split report names the KJV verse it divided.
    EXPECT_NE(mapped.report.splits[0].find("KJV Num 26:1"), std::string::npos);

    // However lopsided the Hebrew, each verse keeps at least one word.
    World tiny;
    tiny.Hebrew({kNum, 1, 1}, 500);
    // A share of 1 letter out of 1001 would round to no word at all, yet the middle verse still
    // gets one.
    tiny.Hebrew({kNum, 1, 2}, 1);
    tiny.Hebrew({kNum, 1, 3}, 500);
    tiny.Kjv({kNum, 1, 1}, "one two three");
    tiny.Map({kNum, 1, 2}, {kNum, 1, 1});
    tiny.Map({kNum, 1, 3}, {kNum, 1, 1});
    EXPECT_EQ(tiny.Run(mapped), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(MapEnglishToHebrew, FailsWhenAHebrewVerseWouldGetNoEnglish) {
    World w;
    w.Hebrew({kNum, 1, 1}, 10);
    w.Hebrew({kNum, 1, 2}, 10);
    w.Kjv({kNum, 1, 1}, "Alone.");
    // Two Hebrew verses share the single word of KJV 1:1, which cannot be divided without leaving
    // one of them empty, so the mapping fails.
    w.Map({kNum, 1, 2}, {kNum, 1, 1});
    MappedEnglish mapped;
    std::string error;
    EXPECT_FALSE(MapEnglishToHebrew(w.hebrew, w.kjv, w.map, kBooks, mapped, error));
    // The message gives the KJV verse, its word count and the number of Hebrew verses sharing it.
    EXPECT_NE(error.find("KJV Num 1:1 has 1 words for 2 Hebrew verses"), std::string::npos)
        << error;
}

TEST(MapEnglishToHebrew, PartialEntriesMergeTheRestOfTheVerseInOrder) {
    World w;
    // WLC 18:34 begins with the second half of KJV 18:33 and goes on with KJV 18:34.
    w.Hebrew({kKgs, 18, 33}, 33);
    w.Hebrew({kKgs, 18, 34}, 68);
    w.Kjv({kKgs, 18, 33}, "And he put the wood in order and laid him on the wood, and said, "
                          "Fill four barrels with water.");
    w.Kjv({kKgs, 18, 34}, "And he said, Do it the second time.");
    // KJV 18:33 is split at the comma after the first "wood". Its second half opens Hebrew 18:34,
    // and KJV 18:34 is merged after it in order.
    w.Map({kKgs, 18, 34}, {kKgs, 18, 33}, 'a', 'b');
    // WLC 22:21 ends with the first half of KJV 22:22.
    w.Hebrew({kKgs, 22, 21}, 50);
    w.Hebrew({kKgs, 22, 22}, 55);
    w.Kjv({kKgs, 22, 21}, "And there came forth a spirit, and said, I will persuade him.");
    w.Kjv({kKgs, 22, 22}, "And the LORD said unto him, Wherewith? And he said, I will go forth, "
                          "and I will be a lying spirit in the mouth of all his prophets.");
    // Hebrew 22:21 takes KJV 22:21 whole, then the opening of KJV 22:22 up to the clause ending
    // "Wherewith?". The rest of KJV 22:22 goes to Hebrew 22:22.
    w.Map({kKgs, 22, 21}, {kKgs, 22, 22}, 'b', 'a');
    MappedEnglish mapped;
    EXPECT_EQ(w.Run(mapped),
              (std::vector<std::string>{
                  "And he put the wood in order and laid him on the wood,",
                  "and said, Fill four barrels with water. And he said, Do it the second time.",
                  "And there came forth a spirit, and said, I will persuade him. And the LORD "
                  "said unto him, Wherewith?",
                  "And he said, I will go forth, and I will be a lying spirit in the mouth of all "
                  "his prophets.",
              }));
    // Each partial entry both splits one KJV verse and merges a part into a neighbouring text,
    // hence two of each.
    EXPECT_EQ(mapped.report.merges.size(), 2u);
    EXPECT_EQ(mapped.report.splits.size(), 2u);
}

TEST(MapEnglishToHebrew, KjvVerseWithoutAHebrewVerseIsAttachedNotLost) {
    World w;
    // KJV 7:68 and 7:69 have no Hebrew verse: they follow 7:67, in order, before the next
    // source of the same Hebrew verse. KJV 1:1 opens its book: it goes before 1:2.
    w.Hebrew({kNum, 1, 2}, 10);
    w.Hebrew({kNum, 7, 67}, 10);
    w.Hebrew({kNum, 7, 70}, 10);
    w.Kjv({kNum, 1, 1}, "Opening.");
    w.Kjv({kNum, 1, 2}, "Second.");
    w.Kjv({kNum, 7, 67}, "Singers.");
    w.Kjv({kNum, 7, 68}, "Horses.");
    w.Kjv({kNum, 7, 69}, "Camels.");
    w.Kjv({kNum, 7, 70}, "Chief.");
    w.Kjv({kNum, 7, 71}, "Fathers.");
    // Hebrew 7:67 takes KJV 7:67 and 7:71 as its two parts, so Hebrew 7:70 keeps only KJV 7:70.
    w.Map({kNum, 7, 67}, {kNum, 7, 67}, 'a');
    w.Map({kNum, 7, 67}, {kNum, 7, 71}, 'b');
    MappedEnglish mapped;
    EXPECT_EQ(w.Run(mapped),
              (std::vector<std::string>{"Opening. Second.", "Singers. Horses. Camels. Fathers.",
                                        "Chief."}));
    // Three attachments are reported: KJV 1:1, 7:68 and 7:69.
    EXPECT_EQ(mapped.report.attachments.size(), 3u);
}

TEST(MapEnglishToHebrew, RefusesAMapNamingVersesTheTextsDoNotHave) {
    // A verse missing on either side of the map must make the mapping fail and be named in the
    // error.
    for (const bool missingOnHebrewSide : {true, false}) {
        World w;
        w.Hebrew({kNum, 1, 1}, 10);
        w.Kjv({kNum, 1, 1}, "Text.");
        if (missingOnHebrewSide)
            w.Map({kNum, 9, 9}, {kNum, 1, 1});
        else
            w.Map({kNum, 1, 1}, {kNum, 9, 9});
        MappedEnglish mapped;
        std::string error;
        EXPECT_FALSE(MapEnglishToHebrew(w.hebrew, w.kjv, w.map, kBooks, mapped, error));
        EXPECT_NE(error.find("Num 9:9"), std::string::npos) << error;
    }
}

} // namespace
} // namespace tavlon::corpus_tool
