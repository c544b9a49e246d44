#include "gui/hebrew/heb_input_wnd.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace tavlon::gui {

namespace {

// The caret bar leaves the first two and the last two lines of the line blank.
constexpr int kCaretMargin = 2;

std::optional<EditKey> EditKeyOf(int key) {
    switch (key) {
    case Qt::Key_Shift:
        return EditKey::Shift;
    case Qt::Key_PageUp:
        return EditKey::PageUp;
    case Qt::Key_PageDown:
        return EditKey::PageDown;
    case Qt::Key_Up:
        return EditKey::Up;
    case Qt::Key_Down:
        return EditKey::Down;
    case Qt::Key_Home:
        return EditKey::Home;
    case Qt::Key_End:
        return EditKey::End;
    case Qt::Key_Left:
        return EditKey::Left;
    case Qt::Key_Right:
        return EditKey::Right;
    case Qt::Key_Insert:
        return EditKey::Insert;
    case Qt::Key_Delete:
        return EditKey::Delete;
    default:
        return std::nullopt;
    }
}

} // namespace

CHebInputWnd::CHebInputWnd(QWidget* parent) : QFrame(parent) {
    setObjectName("HebInputWnd");
    // The sunken two-pixel edge of a text field.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    lineHeight_ = QFontMetrics(font()).height();
    rightEdge_ = contentsRect().width() - 1;
    connect(&caretBlink_, &QTimer::timeout, this, &CHebInputWnd::ToggleCaret);
}

void CHebInputWnd::SetText(std::string_view drawingOrder) {
    model_.SetText(drawingOrder);
    AfterEdit(true);
}

void CHebInputWnd::Clear() {
    model_.Clear();
    AfterEdit(true);
}

bool CHebInputWnd::SetFont(LogFont& logFont) {
    if (lineHeight_ == 0)
        return false;
    logFont.lfHeight = lineHeight_;
    logFont.lfWidth = 0;
    setFont(FontFromLogFont(logFont));
    // A Hebrew font is made taller than the cell asked for (gui/base/fonts.h): the line grows
    // with it, so no letter is cut.
    lineHeight_ = std::max(lineHeight_, QFontMetrics(font()).height());
    updateGeometry();
    update();
    return true;
}

void CHebInputWnd::SetCharSet(std::uint8_t charSet) {
    charSet_ = charSet;
    update();
}

void CHebInputWnd::SetKeyMap(const KeyMap& keyMap) {
    model_.SetKeyMap(keyMap);
}

void CHebInputWnd::SetRightToLeft(bool rightToLeft) {
    model_.SetRightToLeft(rightToLeft);
    update();
}

void CHebInputWnd::SetupHebrewEditing() {
    tavlon::SetupHebrewEditing(model_);
    update();
}

void CHebInputWnd::SendOk() {
    setFocus(Qt::OtherFocusReason);
    emit okCommand();
}

QSize CHebInputWnd::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {QFontMetrics(font()).averageCharWidth() * 20 + frame, lineHeight_ + frame};
}

QSize CHebInputWnd::minimumSizeHint() const {
    const int frame = 2 * frameWidth();
    return {lineHeight_ * 2 + frame, lineHeight_ + frame};
}

void CHebInputWnd::AfterEdit(bool repaint) {
    // One queued emission per character, like a posted message: the owner handles it after
    // the current event, with the character already in the text.
    for (std::size_t n = model_.TakeNotifications(); n > 0; --n)
        QMetaObject::invokeMethod(this, &CHebInputWnd::characterNotified, Qt::QueuedConnection);
    if (repaint) {
        RestartCaretBlink();
        update();
    }
}

void CHebInputWnd::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (const auto editKey = EditKeyOf(key)) {
        AfterEdit(model_.KeyDown(*editKey));
        return;
    }
    switch (key) {
    case Qt::Key_Backspace:
        AfterEdit(model_.Character(kBackspaceCode));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here: the owner's OK acts once, not again through a dialog's default button.
        emit okCommand();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        break;
    }
    // Alt and Meta chords are commands (menus, the desktop), not characters.
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    bool changed = false;
    for (const char32_t ch : text.toUcs4())
        changed = model_.TypeCharacter(ch) || changed;
    AfterEdit(changed);
}

void CHebInputWnd::mousePressEvent(QMouseEvent* event) {
    // A click focuses the field; the caret stays where it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        update();
    }
    QFrame::mousePressEvent(event);
}

void CHebInputWnd::resizeEvent(QResizeEvent* event) {
    rightEdge_ = contentsRect().width() - 1;
    QFrame::resizeEvent(event);
}

void CHebInputWnd::focusInEvent(QFocusEvent* event) {
    RestartCaretBlink();
    update();
    QFrame::focusInEvent(event);
}

void CHebInputWnd::focusOutEvent(QFocusEvent* event) {
    caretBlink_.stop();
    caretShown_ = false;
    update();
    QFrame::focusOutEvent(event);
}

void CHebInputWnd::RestartCaretBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretBlink_.start(flash / 2);
    else
        caretBlink_.stop();
}

void CHebInputWnd::ToggleCaret() {
    caretShown_ = !caretShown_;
    update();
}

int CHebInputWnd::LineTop() const {
    return std::max(0, (contentsRect().height() - lineHeight_) / 2);
}

int CHebInputWnd::CaretX() const {
    const int before = QFontMetrics(font()).horizontalAdvance(
        InDrawingOrder(LettersToQString(model_.TextBeforeCaret(), charSet_)));
    return model_.RightToLeft() ? rightEdge_ - before : before;
}

void CHebInputWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = contentsRect();
    const QPalette& pal = palette();
    painter.fillRect(client, pal.color(QPalette::Base));
    drawFrame(&painter);

    // Text wider than the field is cut off, at the left edge in right-to-left mode.
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    const QFontMetrics metrics(font());
    const int top = LineTop();
    // The text is already in drawing order: drawn under a left-to-right override, in one call,
    // ending at rightEdge in right-to-left mode and starting at 0 otherwise.
    const QString text = InDrawingOrder(LettersToQString(model_.Text(), charSet_));
    const int x = model_.RightToLeft() ? rightEdge_ - metrics.horizontalAdvance(text) : 0;
    painter.setFont(font());
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(QPoint(x, top + metrics.ascent()), text);

    if (hasFocus() && caretShown_ && lineHeight_ > 2 * kCaretMargin)
        painter.fillRect(QRect(CaretX(), top + kCaretMargin, 1, lineHeight_ - 2 * kCaretMargin),
                         pal.color(QPalette::Text));
}

} // namespace tavlon::gui
