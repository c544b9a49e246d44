#pragma once
// The buttons of the on-screen keyboard, drawn as key caps: a letter key shows its drawn up or
// down face; a plain key (Q, W, Backspace, Enter, the space bar) a cap with its caption.

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>

#include <cstdint>

namespace tavlon::gui {

class HebKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    // `caption` names the key ("T", "SC", "COMMA", ...); `letter` is the Windows-1255 letter its
    // face shows. The button takes the size of its faces.
    HebKeyButton(const QString& caption, std::uint8_t letter, QSize size,
                 QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    std::uint8_t Letter() const { return letter_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    std::uint8_t letter_;
    QPixmap up_;
    QPixmap down_;
};

// A push button drawn as a key cap. It never becomes the default by taking the focus, so
// Enter keeps meaning the window's default button.
class PlainKeyButton : public QPushButton {
    Q_OBJECT
public:
    explicit PlainKeyButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavlon::gui
