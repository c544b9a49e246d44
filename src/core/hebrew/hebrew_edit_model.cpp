#include "hebrew/hebrew_edit_model.h"

#include "corpus/hebrew_letters.h"

#include <algorithm>
#include <utility>

namespace tavlon {

HebrewEditModel::HebrewEditModel() = default;

std::string HebrewEditModel::LogicalText() const {
    return rightToLeft_ ? ReverseString(text_) : text_;
}

std::string_view HebrewEditModel::TextBeforeCaret() const {
    const std::string_view text = text_;
    const std::size_t n = std::min(caret_, text.size());
    return rightToLeft_ ? text.substr(text.size() - n) : text.substr(0, n);
}

bool HebrewEditModel::Character(std::uint8_t code) {
    ++notifications_; // before anything else, even when nothing changes
    if (code == kBackspaceCode)
        return Backspace();
    return Enter(keyMap_[code]);
}

bool HebrewEditModel::TypeCharacter(char32_t ch) {
    if (ch <= 0xFF)
        return Character(static_cast<std::uint8_t>(ch));
    ++notifications_;
    if (hebrewLayoutLetters_)
        if (const auto letter = HebrewLayoutLetter(ch))
            return Enter(*letter);
    return Enter(' ');
}

bool HebrewEditModel::Backspace() {
    if (caret_ == 0)
        return false;
    --caret_;
    // The character logically before the caret; right to left, the one drawn just right of it.
    text_.erase(rightToLeft_ ? text_.size() - 1 - caret_ : caret_, 1);
    return true;
}

bool HebrewEditModel::Enter(std::uint8_t ch) {
    const std::size_t n = text_.size();
    const char c = static_cast<char>(ch);
    if (insertMode_ || caret_ == n)
        text_.insert(rightToLeft_ ? n - caret_ : caret_, 1, c); // at the end: extends the word
    else
        text_[rightToLeft_ ? n - caret_ - 1 : caret_] = c;
    ++caret_;
    return true;
}

bool HebrewEditModel::KeyDown(EditKey key) {
    const std::size_t n = text_.size();
    // Left and Right move the caret as drawn; the index runs the other way in right-to-left mode.
    const auto towardsStart = [&] { caret_ = caret_ > 0 ? caret_ - 1 : 0; };
    const auto towardsEnd = [&] { caret_ = std::min(caret_ + 1, n); };
    switch (key) {
    case EditKey::Shift:
    case EditKey::PageUp:
    case EditKey::PageDown:
    case EditKey::Up:
    case EditKey::Down:
        return false;
    case EditKey::Home:
        caret_ = 0;
        return true;
    case EditKey::End:
        caret_ = n;
        return true;
    case EditKey::Left:
        rightToLeft_ ? towardsEnd() : towardsStart();
        return true;
    case EditKey::Right:
        rightToLeft_ ? towardsStart() : towardsEnd();
        return true;
    case EditKey::Insert:
        insertMode_ = !insertMode_;
        return false;
    case EditKey::Delete:
        if (caret_ >= n)
            return false;
        // The character logically after the caret; right to left, the one drawn just left of it.
        text_.erase(rightToLeft_ ? n - caret_ - 1 : caret_, 1);
        return true;
    case EditKey::Other:
        return true;
    }
    return true;
}

void HebrewEditModel::SetText(std::string_view drawingOrder) {
    text_ = drawingOrder;
    notifications_ += text_.size();
    // An index past the new end would leave Backspace and typing acting on nothing there.
    caret_ = std::min(caret_, text_.size());
}

void HebrewEditModel::Clear() {
    text_.clear();
    caret_ = 0;
}

std::size_t HebrewEditModel::TakeNotifications() {
    return std::exchange(notifications_, 0);
}

void SetupHebrewEditing(HebrewEditModel& field) {
    field.SetRightToLeft(true);
    field.SetKeyMap(HebrewKeyMap());
    field.SetHebrewLayoutLetters(true);
}

} // namespace tavlon
