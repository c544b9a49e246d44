#pragma once
// The editing model of the single-line field in which every search window and the dictionary
// take a typed word (CHebInputWnd without its drawing). The text is kept exactly as drawn, left
// to right: in right-to-left mode that is the reverse of the typing order, and owners reverse it
// (LogicalText) to get the word.
//
// The caret index counts from where typing begins: in left-to-right mode the characters left of
// the caret, in right-to-left mode the characters right of it (from the end of the text). Every
// step keeps it within 0..length.
//
// Every character that reaches the field, and every character that SetText puts in, counts one
// notification for the owner's window, even when nothing changes; the field takes the counts with
// TakeNotifications and posts one message per count. Each operation returns whether the field
// must be repainted (the caret is placed only when it is).

#include "hebrew/hebrew_key_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

// The keys the field handles itself; Tab, Enter and Escape stay with the dialog or form.
enum class EditKey {
    Shift,
    PageUp,
    PageDown,
    Up,
    Down,
    Home,
    End,
    Left,
    Right,
    Insert,
    Delete,
    Other
};

inline constexpr std::uint8_t kBackspaceCode = 8;

class HebrewEditModel {
public:
    // Empty, caret 0, insert mode, left to right, a key map of zeros until the owner sets one.
    HebrewEditModel();

    void SetKeyMap(const KeyMap& keyMap) { keyMap_ = keyMap; }
    void SetRightToLeft(bool rightToLeft) { rightToLeft_ = rightToLeft; }
    // Whether Unicode Hebrew letters typed through an operating-system layout enter as their
    // Windows-1255 letters rather than through the key map.
    void SetHebrewLayoutLetters(bool accept) { hebrewLayoutLetters_ = accept; }

    const std::string& Text() const { return text_; }
    // The word in typing order: the text reversed in right-to-left mode.
    std::string LogicalText() const;
    std::size_t Caret() const { return caret_; }
    bool InsertMode() const { return insertMode_; }
    bool RightToLeft() const { return rightToLeft_; }
    const KeyMap& Keys() const { return keyMap_; }

    // The characters between the start of typing and the caret, whose drawn width places the
    // caret: the last Caret() characters in right-to-left mode, the first ones otherwise.
    std::string_view TextBeforeCaret() const;

    // A character code 0-255 as the field receives it: 8 is Backspace, every other code is
    // entered through the key map.
    bool Character(std::uint8_t code);
    // A character as the toolkit delivers it: codes up to 255 go to Character; a Unicode Hebrew
    // letter enters its Windows-1255 letter when the field accepts them; anything else, which no
    // key map entry covers, enters a space.
    bool TypeCharacter(char32_t ch);
    bool KeyDown(EditKey key);

    // Replaces the text (drawing order) from outside. The caret index is kept, but never past
    // the new end.
    void SetText(std::string_view drawingOrder);
    // Empties the field and puts the caret at 0; owners do this after taking a word out.
    void Clear();

    // The notifications counted since the last call.
    std::size_t TakeNotifications();

private:
    bool Backspace();
    bool Enter(std::uint8_t ch);

    std::string text_;
    KeyMap keyMap_{};
    std::size_t caret_ = 0;
    bool insertMode_ = true;
    bool rightToLeft_ = false;
    bool hebrewLayoutLetters_ = false;
    std::size_t notifications_ = 0;
};

// What every Hebrew field is given by its owner: right to left, the Hebrew key map, and letters
// of an operating-system Hebrew layout accepted.
void SetupHebrewEditing(HebrewEditModel& field);

} // namespace tavlon
