/*
 * Checks the letter key table and the edit model that Hebrew fields use. Scripts of keystrokes are
 * played through Play and compared with the expected drawn text, caret, notification count and
 * last repaint flag, in both the right-to-left setup and a plain left-to-right field that only has
 * the Hebrew key map. Expected texts are written as keys of the layout and converted with
 * KeyboardToHebrew, so Text() is compared in drawn order. Later tests read the same field in
 * typing order and around the caret, and show that the owner's key map alone decides which bytes
 * are stored.
 */
#include "corpus/hebrew_letters.h"
#include "hebrew/hebrew_edit_model.h"
#include "hebrew/hebrew_key_map.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tavlon {
namespace {

using test::Bytes;

// kPairs holds upper and lower case keys in letter order, so character i belongs to letter i / 2:
// T and t give 0xE0, C and c 0xE1, up to the 27th pair at 0xFA. Every other code must map to a
// space.
TEST(HebrewKeyMap, LetterKeysInBothCasesAndSpacesElsewhere) {
    // Key pairs of the standard Hebrew layout, aleph to tav.
    constexpr std::string_view kPairs = "TtCcDdSsVvUuZzJjYyHhLlFfKkOoNnIiBbXxGg;:Pp.>MmEeRrAa,<";
    KeyMap expected;
    expected.fill(' ');
    for (std::size_t i = 0; i < kPairs.size(); ++i)
        expected[static_cast<unsigned char>(kPairs[i])] = static_cast<std::uint8_t>(0xE0 + i / 2);
    const KeyMap& map = HebrewKeyMap();
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(map[code], expected[code]) << "code " << code;

    // Unicode Hebrew letters U+05D0 to U+05EA map by offset to 0xE0 to 0xFA, final forms included;
    // code points just outside that range and vowel points give nullopt.
    EXPECT_EQ(HebrewLayoutLetter(U'\u05D0'), 0xE0);
    EXPECT_EQ(HebrewLayoutLetter(U'\u05DD'), 0xED); // final mem
    EXPECT_EQ(HebrewLayoutLetter(U'\u05EA'), 0xFA);
    EXPECT_EQ(HebrewLayoutLetter(U'\u05CF'), std::nullopt);
    EXPECT_EQ(HebrewLayoutLetter(U'\u05EB'), std::nullopt);
    EXPECT_EQ(HebrewLayoutLetter(U'\u05B0'), std::nullopt); // a vowel point
}

// Runs a script of keystrokes: a plain character is a character code; in braces, BS is
// Backspace (code 8), xHH a code, uHHHH a Unicode character from the toolkit, HOME END L R INS
// DEL SHIFT OTHER keys, CLR Clear, SET:keys SetText of the keys' letters. Returns whether the
// last step asked for a repaint.
bool Play(HebrewEditModel& field, std::string_view script) {
    // Each step overwrites repaint, so only the last step's answer is returned.
    bool repaint = false;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            // Plain script characters go through Character as byte codes, not through
            // TypeCharacter.
            repaint = field.Character(static_cast<std::uint8_t>(script[i]));
            continue;
        }
        // After reading a token i jumps to its closing brace, so the loop's ++i goes on past it.
        const std::size_t close = script.find('}', i);
        const std::string token(script.substr(i + 1, close - i - 1));
        i = close;
        // Clear and SetText are counted as repainting by the script itself; their results are not
        // read.
        if (token == "BS")
            repaint = field.Character(kBackspaceCode);
        else if (token[0] == 'x')
            repaint = field.Character(
                static_cast<std::uint8_t>(std::stoul(token.substr(1), nullptr, 16)));
        else if (token[0] == 'u')
            repaint = field.TypeCharacter(
                static_cast<char32_t>(std::stoul(token.substr(1), nullptr, 16)));
        else if (token == "HOME")
            repaint = field.KeyDown(EditKey::Home);
        else if (token == "END")
            repaint = field.KeyDown(EditKey::End);
        else if (token == "L")
            repaint = field.KeyDown(EditKey::Left);
        else if (token == "R")
            repaint = field.KeyDown(EditKey::Right);
        else if (token == "INS")
            repaint = field.KeyDown(EditKey::Insert);
        else if (token == "DEL")
            repaint = field.KeyDown(EditKey::Delete);
        else if (token == "SHIFT")
            repaint = field.KeyDown(EditKey::Shift);
        else if (token == "OTHER")
            repaint = field.KeyDown(EditKey::Other);
        else if (token == "CLR")
            field.Clear(), repaint = true;
        else if (token.starts_with("SET:"))
            field.SetText(KeyboardToHebrew(token.substr(4))), repaint = true;
        else
            ADD_FAILURE() << "unknown token " << token;
    }
    return repaint;
}

// One scripted case with the field's expected state after the whole script has run.
struct EditCase {
    const char* what;
    bool rightToLeft; // right to left: set up as every Hebrew field; else left to right
    const char* script;
    const char* drawn; // the text as drawn, in keys of the layout
    // An index into the drawn text counted from its left: right to left, after typing three
    // letters it is 3, and after Right it is 1.
    std::size_t caret;
    // The cases count one per typed character, Backspace even when it removes nothing, and one per
    // character given to SetText; Delete, Clear, caret moves and Insert add none.
    std::size_t notifications;
    bool repaint; // after the last step
};

// clang-format off
const EditCase kEditCases[] = {
    {"typing right to left puts each letter left of the last", true, "tcd", "dct", 3, 3, true},
    {"typing left to right appends", false, "tcd", "tcd", 3, 3, true},
    {"upper case keys give the same letters", true, "TCD", "dct", 3, 3, true},
    {"final letters have keys of their own", true, "akuo", "ouka", 4, 4, true},
    {"Q, W, digits, punctuation and codes 128-255 give spaces", true, "qW5!{xE9}{xF9}", "      ", 6, 6, true},
    {"letters of a Hebrew layout enter as those letters", true, "{u05D0}{u05D1}{u05DD}", "oct", 3, 3, true},
    {"other characters above 255 give spaces", true, "t{u0434}", " t", 2, 2, true},
    {"a field without layout letters takes them as spaces", false, "{u05D0}", " ", 1, 1, true},
    // Right to left: Right moves the caret to the right, between d and c as drawn.
    {"rtl Backspace removes the letter drawn right of the caret", true, "tcd{R}{BS}", "dt", 1, 4, true},
    {"rtl Delete removes the letter drawn left of the caret", true, "tcd{R}{DEL}", "ct", 2, 3, true},
    {"ltr Backspace removes the letter left of the caret", false, "tcd{L}{BS}", "td", 1, 4, true},
    {"ltr Delete removes the letter right of the caret", false, "tcd{L}{DEL}", "tc", 2, 3, true},
    {"rtl insert inside the word", true, "tc{R}d", "cdt", 2, 3, true},
    {"ltr insert inside the word", false, "tc{L}d", "tdc", 2, 3, true},
    {"Home then typing starts at the right edge", true, "tc{HOME}d", "ctd", 1, 3, true},
    {"Backspace at caret 0 changes nothing but notifies", true, "{BS}", "", 0, 1, false},
    {"Backspace after Home changes nothing", true, "tc{HOME}{BS}", "ct", 0, 3, false},
    {"Delete at the end changes nothing", true, "tcd{DEL}", "dct", 3, 3, false},
    {"rtl Left stops at the left end", true, "tc{L}{L}", "ct", 2, 2, true},
    {"rtl Right stops at the right end", true, "tc{R}{R}{R}", "ct", 0, 2, true},
    {"ltr Left stops at the start", false, "tc{L}{L}{L}", "tc", 0, 2, true},
    {"ltr Right stops at the end", false, "tc{R}", "tc", 2, 2, true},
    {"End returns to the end", true, "tc{HOME}{END}d", "dct", 3, 3, true},
    {"Insert toggles overwrite without repainting", true, "tc{INS}", "ct", 2, 2, false},
    {"rtl overwrite at the end extends the word at the left", true, "tc{INS}d", "dct", 3, 3, true},
    {"ltr overwrite at the end extends the word at the right", false, "tc{INS}d", "tcd", 3, 3, true},
    {"rtl overwrite replaces the letter drawn left of the caret", true, "tcd{HOME}{INS}s", "dcs", 1, 4, true},
    {"ltr overwrite replaces the letter right of the caret", false, "tcd{HOME}{INS}s", "scd", 1, 4, true},
    {"Insert twice is insert again", true, "tcd{HOME}{INS}{INS}s", "dcts", 1, 4, true},
    {"Shift does nothing and no repaint", true, "t{SHIFT}", "t", 1, 1, false},
    {"other keys do nothing but repaint", true, "t{OTHER}", "t", 1, 1, true},
    {"SetText notifies per character and keeps the caret", true, "{SET:abcde}", "abcde", 0, 5, true},
    {"SetText clamps the caret to the new end", true, "tcdvu{SET:tc}", "tc", 2, 7, true},
    {"Backspace after a shorter SetText removes a letter", true, "tcdvu{SET:tc}{BS}", "c", 1, 8, true},
    {"typing after a shorter SetText goes to the front", true, "tcdvu{SET:tc}s", "stc", 3, 8, true},
    {"Clear empties the field and the caret", true, "tcd{CLR}s", "s", 1, 4, true},
};
// clang-format on

TEST(HebrewEditModel, EditingCases) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.what);
        HebrewEditModel field;
        // Right-to-left cases take the full Hebrew setup; the others only get the key map, so they
        // run in the model's own left-to-right order.
        if (c.rightToLeft)
            SetupHebrewEditing(field);
        else
            field.SetKeyMap(HebrewKeyMap());
        const bool repaint = Play(field, c.script);
        EXPECT_EQ(field.Text(), KeyboardToHebrew(c.drawn));
        EXPECT_EQ(field.Caret(), c.caret);
        EXPECT_EQ(field.TakeNotifications(), c.notifications);
        EXPECT_EQ(repaint, c.repaint);
        // Whatever the script, the caret must never pass the end of the text.
        EXPECT_LE(field.Caret(), field.Text().size());
    }
}

TEST(HebrewEditModel, OwnersReadTheWordInTypingOrderAndPlaceTheCaret) {
    HebrewEditModel field;
    SetupHebrewEditing(field);
    Play(field, "tcd");
    // Text() is in drawn order, so right to left the first typed letter, aleph, ends up last.
    EXPECT_EQ(field.Text(), Bytes({0xE2, 0xE1, 0xE0})); // aleph drawn at the right
    EXPECT_EQ(field.LogicalText(), Bytes({0xE0, 0xE1, 0xE2}));
    Play(field, "{R}");
    // Right to left, the caret stands left of the letters typed before it.
    EXPECT_EQ(field.TextBeforeCaret(), Bytes({0xE1, 0xE0}));
    EXPECT_EQ(field.TakeNotifications(), 3u);
    // TakeNotifications resets the count: three typed letters, nothing for Right, then 0.
    EXPECT_EQ(field.TakeNotifications(), 0u);

    HebrewEditModel ltr;
    ltr.SetKeyMap(HebrewKeyMap());
    Play(ltr, "tcd{L}");
    EXPECT_EQ(ltr.LogicalText(), Bytes({0xE0, 0xE1, 0xE2}));
    // Left to right the caret at 2 leaves the first two typed letters before it.
    EXPECT_EQ(ltr.TextBeforeCaret(), Bytes({0xE0, 0xE1}));
}

TEST(HebrewEditModel, OwnersKeyMapDecidesWhatIsStored) {
    // An imported text's field maps keys to its own font's codes.
    KeyMap identity;
    // An identity map stores each key code unchanged, even A and 0xE9, which the Hebrew map would
    // turn into shin and a space.
    for (int i = 0; i < 256; ++i)
        identity[i] = static_cast<std::uint8_t>(i);
    HebrewEditModel field;
    field.SetKeyMap(identity);
    Play(field, "Ab{xE9}");
    EXPECT_EQ(field.Text(), Bytes({'A', 'b', 0xE9}));
}

} // namespace
} // namespace tavlon
