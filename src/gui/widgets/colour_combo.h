#pragma once
// The colour choice of the Search Range dialog: the word's present colour first, then the 14
// standard colours, each drawn as a swatch instead of a name.

#include <QComboBox>

#include <array>
#include <cstdint>

namespace tavlon::gui {

class ColourCombo : public QComboBox {
    Q_OBJECT
public:
    // The standard colours as 0x00BBGGRR values, the order users know from the matrix window.
    static constexpr std::array<std::uint32_t, 14> kStandardColours = {
        0x00FF00, 0x008080, 0x00FFFF, 0x000080, 0xFF0000, 0x808000, 0xFF00FF,
        0x008000, 0xFFFF00, 0x800000, 0x0000FF, 0x808080, 0x000000, 0x800080};
    static constexpr int kSwatchInset = 2; // pixels between an item's edge and its swatch

    explicit ColourCombo(QWidget* parent = nullptr);

    // Fills the list with `current` and the standard colours and selects the first item.
    void SetCurrentColour(std::uint32_t current);
    // The 0x00BBGGRR value of an item; of the selected item when index is -1 (0 when none).
    std::uint32_t ColourAt(int index = -1) const;

    // The colour a 0x00BBGGRR value stands for.
    static QColor ToQColor(std::uint32_t colourRef);
    // Draws one item: its swatch inset and framed in black, and the focus mark when asked.
    static void DrawSwatch(QPainter& painter, const QRect& rect, std::uint32_t colourRef,
                           bool focused);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavlon::gui
