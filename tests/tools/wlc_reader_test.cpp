#include "wlc_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon::corpus_tool {
namespace {

// Two books, so a verse of the wrong book can be told apart.
constexpr BookInfo kBooks[] = {{"Gen", "Genesis"}, {"Ps", "Psalms"}};

std::string Osis(const std::string& verses) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace"><osisText>
<header><work><title>Westminster Leningrad Codex</title></work></header>
<div type="book" osisID="Gen"><chapter osisID="Gen.1">)" +
           verses + "</chapter></div></osisText></osis>";
}

TEST(ReadWlcBook, ReadsConsonantsWithWordAndVerseBits) {
    test::TempDir dir;
    // Points, accents and morpheme slashes are not letters; the maqqef, sof pasuq and the pe
    // paragraph sign are segs between words; the ketiv is kept and the qere in its note is
    // not; a large letter (a seg inside the word) is a letter; final forms are folded.
    const auto file = dir.Write("Gen.xml", Osis(R"(
<verse osisID="Gen.1.1">
  <w lemma="b/7225" morph="HR/Ncfsa">בְּ/רֵאשִׁ֖ית</w>
  <w lemma="1254 a">בָּרָ֣א</w><seg type="x-sof-pasuq">׃</seg>
</verse>
<verse osisID="Gen.1.2">
  <w>הָ/אָ֗רֶץ</w><seg type="x-maqqef">־</seg><w>ידרך</w><note type="variant"><catchWord>ידרך</catchWord><rdg type="x-qere"><w>דֶּרֶךְ</w></rdg></note>
  <w>שְׁמַ֖<seg type="x-large">ע</seg></w><note type="alternative"><rdg type="x-accent">שְׁמַ֣ע</rdg></note>
  <w>מִן</w> <w>אֱלֹהִים</w> <w>כַּף</w><seg type="x-sof-pasuq">׃</seg>
  <seg type="x-pe">פ</seg>
</verse>)"));
    std::vector<HebrewVerse> verses;
    std::string error;
    ASSERT_TRUE(ReadWlcBook(file, 0, kBooks, verses, error)) << error;
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0].ref, (VerseRef{0, 1, 1}));
    EXPECT_EQ(verses[1].ref, (VerseRef{0, 1, 2}));
    // bet resh aleph shin yod tav | bet resh aleph
    EXPECT_EQ(verses[0].letters, "\xE1\x38\x20\x39\x29\x3A"
                                 "\xA1\x38\x20");
    // he aleph resh tsadi | yod dalet resh kaf | shin mem ayin | mem nun |
    // aleph lamed he yod mem | kaf pe
    EXPECT_EQ(verses[1].letters, "\xE4\x20\x38\x36"
                                 "\xA9\x23\x38\x2B"
                                 "\xB9\x2E\x32"
                                 "\xAE\x30"
                                 "\xA0\x2C\x24\x29\x2E"
                                 "\xAB\x34");
}

TEST(HebrewLetterCode, MapsAllTwentySevenFormsToTwentyTwoCodes) {
    // aleph..tav as Windows-1255 & 0x3F: 0x20..0x3A, the five finals land on the next code.
    EXPECT_EQ(HebrewLetterCode(U'א'), 0x20);
    EXPECT_EQ(HebrewLetterCode(U'ת'), 0x3A);
    const std::pair<char32_t, char32_t> finals[] = {
        {U'ך', U'כ'}, {U'ם', U'מ'}, {U'ן', U'נ'}, {U'ף', U'פ'}, {U'ץ', U'צ'}};
    for (const auto& [finalForm, regular] : finals)
        EXPECT_EQ(HebrewLetterCode(finalForm), HebrewLetterCode(regular));
    for (const char32_t notLetter : {U'\u05B0', U'\u05BE', U'\u05C3', U'\u05C6', U'/', U'a'})
        EXPECT_EQ(HebrewLetterCode(notLetter), 0);
}

TEST(ReadWlcBook, RefusesMissingOrInconsistentFiles) {
    test::TempDir dir;
    const struct {
        const char* what;
        std::string content; // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"not XML", "<osis><verse osisID=\"Gen.1.1\">"},
        {"a verse of another book", Osis(R"(<verse osisID="Ps.1.1"><w>א</w></verse>)")},
        {"verses out of order",
         Osis(
             R"(<verse osisID="Gen.1.2"><w>א</w></verse><verse osisID="Gen.1.1"><w>א</w></verse>)")},
        {"no verses", Osis("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "Gen.xml";
        std::filesystem::remove(file);
        if (!c.content.empty())
            dir.Write("Gen.xml", c.content);
        std::vector<HebrewVerse> verses;
        std::string error;
        EXPECT_FALSE(ReadWlcBook(file, 0, kBooks, verses, error));
        EXPECT_NE(error.find("Gen.xml"), std::string::npos) << error;
        EXPECT_TRUE(verses.empty());
    }
}

} // namespace
} // namespace tavlon::corpus_tool
