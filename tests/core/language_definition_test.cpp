/*
 * Tests the language definition and its editing grid. The definition is a 576-byte record: a
 * 256-byte character map, a 256-byte key table, a 60-byte font and a 32-bit direction. The tests
 * cover how it is saved under a .lng name and loaded back, and how the grid turns a cell's typed
 * text into map and key changes. Loading and the grid both keep the count of mapped byte values at
 * 128 or fewer, counting mapped bytes outside the grid's rows as well. A load that fails leaves
 * the definition it was given as it was.
 */
#include "import/language_definition.h"
#include "import/language_grid.h"

#include "base/binary_io.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Greek capitals (Windows-1253 0xC1..0xD9) mapped to themselves and typed by Latin keys.
LanguageDefinition Greek() {
    // The 25 capitals 0xC1 to 0xD9 map to themselves and take keys from 'A' on, so 0xC2 is typed
    // with 'B'.
    LanguageDefinition g;
    for (int c = 0xC1; c <= 0xD9; ++c) {
        g.charMap[c] = static_cast<std::uint8_t>(c);
        g.keyOfChar[c] = static_cast<std::uint8_t>('A' + c - 0xC1);
    }
    // Gives byte 0xE1 a map value other than its own byte, which the file check below reads back
    // at offset 0xE1.
    g.charMap[0xE1] = 0xC1; // a small alpha counts as the capital
    g.font = LogFont{};
    g.font.lfHeight = -20;
    g.font.lfWeight = 700;
    g.font.lfCharSet = 161;
    g.font.SetFaceName("Times New Roman");
    // A nonzero direction, so the round trip shows that the record's last four bytes are written
    // and read.
    g.direction = 1;
    return g;
}

// A definition with the given number of byte values mapped, from 33 on.
LanguageDefinition Mapped(int count) {
    // Maps bytes 33 up to 32 + count to 'x'; Mapped(128) fills 33 to 160.
    LanguageDefinition l;
    for (int i = 0; i < count; ++i)
        l.charMap[33 + i] = 'x';
    return l;
}

TEST(LanguageDefinition, Defaults) {
    const LanguageDefinition l;
    // A fresh definition has an empty map, a space as every key, an Arial font with width 6 and
    // height 0, and direction 0.
    EXPECT_EQ(l.MappedCount(), 0);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(l.keyOfChar[c], 0x20) << c;
    EXPECT_EQ(l.font.FaceName(), "Arial");
    EXPECT_EQ(l.font.lfWidth, 6);
    EXPECT_EQ(l.font.lfHeight, 0);
    EXPECT_EQ(l.direction, 0);
}

TEST(LanguageDefinition, FileIs576BytesAndRestoresAllFourFields) {
    test::TempDir dir;
    const LanguageDefinition greek = Greek();
    std::filesystem::path saved;
    // The chosen .txt name is replaced by .lng, the path actually written comes back through the
    // last argument, and no file is made under the chosen name.
    ASSERT_EQ(SaveLanguage(dir / "greek.txt", greek, &saved), LanguageSaveStatus::Ok);
    EXPECT_EQ(saved, dir / "greek.lng");
    EXPECT_FALSE(std::filesystem::exists(dir / "greek.txt"));

    const std::string bytes = test::ReadFileBytes(saved);
    ASSERT_EQ(bytes.size(), kLanguageFileSize);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(p[0xC1], 0xC1); // charMap
    EXPECT_EQ(p[0xE1], 0xC1);
    EXPECT_EQ(p[256 + 0xC2], 'B'); // keyOfChar
    EXPECT_EQ(p[256 + 0x41], 0x20);
    // A height of -20 is stored as its 32-bit two's complement, 0xFFFFFFEC, in little-endian
    // order.
    EXPECT_EQ(LoadU32LE(p + 512), 0xFFFFFFECu); // font height -20
    // The face name starts 28 bytes into the font block, after its numeric fields.
    EXPECT_EQ(bytes.substr(512 + 28, 15), "Times New Roman");
    EXPECT_EQ(LoadU32LE(p + 572), 1u); // direction

    LanguageDefinition loaded; // defaults everywhere
    ASSERT_EQ(LoadLanguage(saved, loaded), LanguageLoadStatus::Ok);
    // Equality of the whole definition shows that all four parts survive the round trip.
    EXPECT_EQ(loaded, greek);
}

TEST(LanguageDefinition, ShortFileSetsTheFieldsItHoldsWhole) {
    const std::string full = EncodeLanguage(Greek());
    const LanguageDefinition before;
    struct Case {
        std::size_t size;
        bool charMap, keys, font, direction;
    } cases[] = {
        {0, false, false, false, false},  {255, false, false, false, false},
        {256, true, false, false, false}, {300, true, false, false, false},
        {512, true, true, false, false},  {571, true, true, false, false},
        {572, true, true, true, false},   {575, true, true, true, false},
        {576, true, true, true, true},
    };
    for (const Case& c : cases) {
        LanguageDefinition l = before;
        // A record cut short still loads as Ok. Each part is taken only when all its bytes are
        // there, so 571 bytes fill map and keys, 572 add the font, and only 576 set the direction.
        ASSERT_EQ(ParseLanguage(full.substr(0, c.size), l), LanguageLoadStatus::Ok) << c.size;
        const LanguageDefinition g = Greek();
        EXPECT_EQ(l.charMap, c.charMap ? g.charMap : before.charMap) << c.size;
        EXPECT_EQ(l.keyOfChar, c.keys ? g.keyOfChar : before.keyOfChar) << c.size;
        EXPECT_EQ(l.font, c.font ? g.font : before.font) << c.size;
        EXPECT_EQ(l.direction, c.direction ? g.direction : before.direction) << c.size;
    }
    // Bytes past the record are not part of it.
    LanguageDefinition l;
    // Bytes after the 576th are ignored.
    ASSERT_EQ(ParseLanguage(full + "trailing", l), LanguageLoadStatus::Ok);
    EXPECT_EQ(l, Greek());
}

TEST(LanguageDefinition, MoreThan128LettersAreRefusedAtLoad) {
    test::TempDir dir;
    const LanguageDefinition greek = Greek();
    LanguageDefinition l = greek;
    // Exactly 128 mapped bytes is within the limit.
    EXPECT_EQ(ParseLanguage(EncodeLanguage(Mapped(128)), l), LanguageLoadStatus::Ok);
    EXPECT_EQ(l.MappedCount(), 128);

    // 128 in the grid's range and one control character below it.
    LanguageDefinition tooMany = Mapped(128);
    // Byte 9 lies below the grid's rows but still counts, making 129 mappings.
    tooMany.charMap[9] = 't';
    l = greek;
    EXPECT_EQ(LoadLanguage(dir.Write("big.lng", EncodeLanguage(tooMany)), l),
              LanguageLoadStatus::TooManyMappings);
    // The refused load leaves the target as it was.
    EXPECT_EQ(l, greek);

    EXPECT_EQ(LoadLanguage(dir / "missing.lng", l), LanguageLoadStatus::CannotOpen);
    // A directory cannot be opened as a language file either.
    EXPECT_EQ(LoadLanguage(dir.Path(), l), LanguageLoadStatus::CannotOpen);
    EXPECT_EQ(l, greek);
}

TEST(LanguageDefinition, SavePathCutsOnlyTheFileName) {
    using std::filesystem::path;
    struct Case {
        const char* chosen;
        const char* saved; // nullptr: "Invalid File Name"
    } cases[] = {
        {"/home/u/lang/greek.txt", "/home/u/lang/greek.lng"},
        {"/home/u/lang/greek", "/home/u/lang/greek.lng"},
        {"/home/u/lang/greek.lng", "/home/u/lang/greek.lng"},
        {"/home/u/lang/greek.old.txt", "/home/u/lang/greek.lng"},
        {"/home/u.v/my.langs/greek", "/home/u.v/my.langs/greek.lng"},
        {"/home/u.v/my.langs/greek.txt", "/home/u.v/my.langs/greek.lng"},
        {"/home/u/lang/.txt", nullptr},
        {"/home/u/lang/", nullptr},
        {"/home/u/my.lang/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Only the file name loses its extension, cut from its first dot, so greek.old.txt becomes
        // greek.lng while dots in folder names stay. A path with no file name, or one that is only
        // an extension, has no save path.
        const std::optional<path> got = LanguageSavePath(c.chosen);
        if (c.saved)
            EXPECT_EQ(got, std::optional<path>(c.saved)) << c.chosen;
        else
            EXPECT_FALSE(got) << c.chosen;
    }
    test::TempDir dir;
    // An invalid name is refused before anything is written, so the folder stays empty.
    EXPECT_EQ(SaveLanguage(dir / ".lng", Greek()), LanguageSaveStatus::InvalidFileName);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // The language file path is the folder plus the name with .lng added.
    EXPECT_EQ(LanguagePath(dir / kLanguageFolder, "greek"), dir / "lang" / "greek.lng");
}

TEST(LanguageGrid, CellTexts) {
    EXPECT_EQ(CodeCellText(65, false), "65");
    // The flag adds a star after the code.
    EXPECT_EQ(CodeCellText(200, true), "200*");
    EXPECT_EQ(MapsToCellText(0), "");
    // A zero map entry shows as an empty cell, a mapped one as its character.
    EXPECT_EQ(MapsToCellText('A'), "A");
    EXPECT_EQ(KeyboardCellText(0x20), " ");
    EXPECT_EQ(KeyboardCellText(0), "");
}

TEST(LanguageGrid, EndOfEdit) {
    LanguageDefinition start;
    start.charMap['q'] = 'Q';
    start.keyOfChar['q'] = 'k';
    const std::optional<std::string> unchanged;
    struct Case {
        const char* what;
        int column;
        std::string text;
        std::uint8_t charMap, key;
        const char* message;
        std::optional<std::string> mapsToText, keyboardText;
    } cases[] = {
        {"one character", kMapsToColumn, "z", 'z', 'k', "", unchanged, unchanged},
        {"a code", kMapsToColumn, "65", 'A', 'k', "", "A", unchanged},
        {"lowest code", kMapsToColumn, "33", '!', 'k', "", "!", unchanged},
        {"highest code", kMapsToColumn, "255", 0xFF, 'k', "", "\xFF", unchanged},
        {"leading digits", kMapsToColumn, "66abc", 'B', 'k', "", "B", unchanged},
        {"code too large", kMapsToColumn, "300", 0, 0x20, kSingleCharacterMessage, "", ""},
        {"code too small", kMapsToColumn, "32", 0, 0x20, kSingleCharacterMessage, "", ""},
        {"two letters", kMapsToColumn, "ab", 0, 0x20, kSingleCharacterMessage, "", ""},
        {"huge number", kMapsToColumn, "99999999999999999999", 0, 0x20, kSingleCharacterMessage, "",
         ""},
        {"emptied", kMapsToColumn, "", 0, 0x20, "", "", ""},
        {"a key", kKeyboardColumn, "m", 'Q', 'm', "", unchanged, unchanged},
        {"two keys", kKeyboardColumn, "mn", 'Q', 0x20, kOneKeyMessage, unchanged, ""},
        {"key emptied", kKeyboardColumn, "", 0, 0x20, "", "", ""},
    };
    for (const Case& c : cases) {
        // Each case edits row 'q', which starts mapped to 'Q' with key 'k'. A typed code is read
        // from its leading digits and must lie from 33 to 255, so "66abc" maps to 'B' while "32"
        // and "300" are refused. A refusal or an emptied map cell sets the map to 0 and the key to
        // a space, and empties both cell texts.
        const GridEditOutcome out = EndGridEdit(start, 'q', c.column, c.text);
        EXPECT_EQ(out.language.charMap['q'], c.charMap) << c.what;
        EXPECT_EQ(out.language.keyOfChar['q'], c.key) << c.what;
        EXPECT_EQ(out.message, c.message) << c.what;
        // Focus goes back to the grid exactly when a message is shown.
        EXPECT_EQ(out.focusGrid, !out.message.empty()) << c.what;
        EXPECT_EQ(out.mapsToText, c.mapsToText) << c.what;
        EXPECT_EQ(out.keyboardText, c.keyboardText) << c.what;
        // Nothing but the edited row changes.
        LanguageDefinition rest = out.language;
        // Putting row 'q' back must give the starting definition, so no other row changed.
        rest.charMap['q'] = start.charMap['q'];
        rest.keyOfChar['q'] = start.keyOfChar['q'];
        EXPECT_EQ(rest, start) << c.what;
    }
    // Fixed columns and byte values outside the grid change nothing.
    EXPECT_EQ(EndGridEdit(start, 'q', kCodeColumn, "x").language, start);
    EXPECT_EQ(EndGridEdit(start, 32, kMapsToColumn, "x").language, start);
    EXPECT_EQ(EndGridEdit(start, 256, kMapsToColumn, "x").language, start);
}

TEST(LanguageGrid, The129thMappingIsRefused) {
    const LanguageDefinition full = Mapped(128); // bytes 33..160
    // Mapped(128) is at the limit, so giving unmapped byte 200 a letter would be a 129th mapping.
    // It is refused, its cell is emptied and the definition is kept.
    GridEditOutcome out = EndGridEdit(full, 200, kMapsToColumn, "y");
    EXPECT_EQ(out.message, kMaxMappedMessage);
    EXPECT_TRUE(out.focusGrid);
    EXPECT_EQ(out.mapsToText, std::optional<std::string>(""));
    EXPECT_EQ(out.language, full); // the 128 others untouched, the new one not taken

    // A code is refused the same way, before it is read.
    EXPECT_EQ(EndGridEdit(full, 200, kMapsToColumn, "65").message, kMaxMappedMessage);
    // Changing a character already mapped, or a key, is no new mapping.
    out = EndGridEdit(full, 40, kMapsToColumn, "y");
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(out.language.charMap[40], 'y');
    // A key edit is not counted as a mapping.
    EXPECT_EQ(EndGridEdit(full, 200, kKeyboardColumn, "k").language.keyOfChar[200], 'k');

    // A mapped byte below the grid's rows counts too.
    LanguageDefinition withControl = Mapped(127);
    withControl.charMap[10] = 'n';
    // 127 grid mappings plus byte 10 make 128, so a new one is refused; without byte 10 the new
    // one is the 128th and is taken.
    EXPECT_EQ(EndGridEdit(withControl, 200, kMapsToColumn, "y").message, kMaxMappedMessage);
    EXPECT_EQ(EndGridEdit(Mapped(127), 200, kMapsToColumn, "y").message, "");
}

} // namespace
} // namespace tavlon
