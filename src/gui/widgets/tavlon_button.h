#pragma once
// The push button of the search windows and the program's dialogs: a raised button with a
// bevelled edge, its text in the program's blue (red 55, green 55, blue 255), pressed in when
// held, lighter under the mouse, and framed in black when it is the default button.

#include <QPushButton>

namespace tavlon::gui {

class TavlonButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr QRgb kTextColour = 0x3737FF; // red 55, green 55, blue 255

    explicit TavlonButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
};

} // namespace tavlon::gui
