#pragma once
// The single-line field in which every search window and the dictionary take a typed word. It
// draws HebrewEditModel: the text is kept exactly as drawn, left to right, so in right-to-left
// mode it is right-aligned and grows leftwards, and the field keeps its own one-pixel caret.
// Latin keys reach the text through the key map, so no Hebrew layout is needed in the system.
//
// Tab, Enter and Escape stay with the dialog or form. Enter is the owner's OK: the field emits
// okCommand and takes the key, so a dialog's default button does not act on it a second time.
//
// Every character that reaches the field (and every one SetText puts in) is announced by one
// characterNotified, delivered after the current event like a posted message, so the owner
// finds the character already in Text().

#include "base/log_font.h"
#include "hebrew/hebrew_edit_model.h"

#include <QFrame>
#include <QTimer>

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon::gui {

class CHebInputWnd : public QFrame {
    Q_OBJECT
public:
    // Empty, insert mode, left to right, a key map of zeros until the owner sets one. The line
    // height is taken from the widget's default font here: a Qt widget exists from its
    // construction, so SetFont works as soon as the field is made.
    explicit CHebInputWnd(QWidget* parent = nullptr);

    // The text in drawing order (Windows-1255), and the word in typing order.
    const std::string& Text() const { return model_.Text(); }
    std::string LogicalText() const { return model_.LogicalText(); }
    const HebrewEditModel& Model() const { return model_; }
    int LineHeight() const { return lineHeight_; }
    int RightEdge() const { return rightEdge_; }

    // Replaces the text (drawing order); one notification per character; the caret index stays
    // (never past the new end).
    void SetText(std::string_view drawingOrder);
    // Empty text, caret at the start of typing. Owners do this after taking a word out.
    void Clear();

    // Writes the line height into the record's lfHeight (the cell height, so the new font's
    // line fits the field) and 0 into its lfWidth, then draws with the font of the record.
    // False, with nothing changed, while the field has no line height.
    bool SetFont(LogFont& logFont);

    // The code page the text's bytes are drawn in (the character set of an imported text's
    // font); Hebrew unless set.
    void SetCharSet(std::uint8_t charSet);

    void SetKeyMap(const KeyMap& keyMap);
    void SetRightToLeft(bool rightToLeft);
    // Right to left, the Hebrew key map, and letters of a system Hebrew layout accepted.
    void SetupHebrewEditing();

    // The owner's OK as if Enter were pressed in the field: focus to the field, then okCommand.
    void SendOk();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void characterNotified();
    void okCommand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Posts the notifications the model counted, then repaints when the step asks for it.
    void AfterEdit(bool repaint);
    void RestartCaretBlink();
    void ToggleCaret();
    // Where the text's line band starts: the top of the client area, or centred when the
    // owner made the field taller than one line.
    int LineTop() const;
    int CaretX() const;

    HebrewEditModel model_;
    int rightEdge_ = 0;
    int lineHeight_ = 0;
    std::uint8_t charSet_ = 177; // the Hebrew character set
    bool caretShown_ = false;
    QTimer caretBlink_;
};

} // namespace tavlon::gui
