/*
 * Shows a colour choice as a combo box whose closed field and open list both draw colour swatches
 * instead of text. SetCurrentColour fills the items, each holding a 0x00BBGGRR value as its item
 * data with an empty text. ColourAt reads a value back. ToQColor turns a value into a QColor.
 * DrawSwatch is static, so the delegate painting the open list and paintEvent painting the closed
 * field draw the same way.
 */
#include "gui/widgets/colour_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tavlon::gui {

namespace {

// addItem stores its user data under Qt::UserRole, so the delegate and ColourAt read the values
// back under this role.
constexpr int kColourRole = Qt::UserRole;
constexpr int kItemHeight = 18; // pixels of one swatch row in the open list

// Draws the open list's rows as swatches.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills the background by selection state, then draws the swatch; save and restore keep
    // DrawSwatch's pen and brush from reaching the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect,
                          option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        ColourCombo::DrawSwatch(*painter, option.rect, index.data(kColourRole).toUInt(),
                                option.state & QStyle::State_HasFocus);
        painter->restore();
    }

    // Every row is 72 by 18 pixels, whatever the style would measure for the empty item text.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {4 * kItemHeight, kItemHeight};
    }
};

} // namespace

ColourCombo::ColourCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new SwatchDelegate(this));
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

// The top byte is masked off, so 0x01336699 is stored as 0x336699. The current colour stays first
// even if it is also a standard one, giving 15 items in all.
void ColourCombo::SetCurrentColour(std::uint32_t current) {
    clear();
    addItem(QString(), QVariant::fromValue(current & 0xFFFFFFu));
    for (std::uint32_t colour : kStandardColours)
        addItem(QString(), QVariant::fromValue(colour));
    setCurrentIndex(0);
}

std::uint32_t ColourCombo::ColourAt(int index) const {
    // -1 falls back to the current item. Any other index out of range, or an empty list, gives 0.
    const int row = index < 0 ? currentIndex() : index;
    if (row < 0 || row >= count())
        return 0;
    return itemData(row, kColourRole).toUInt();
}

// The low byte is red, so 0x336699 gives red 0x99, green 0x66, blue 0x33.
QColor ColourCombo::ToQColor(std::uint32_t colourRef) {
    return QColor(static_cast<int>(colourRef & 0xFF), static_cast<int>((colourRef >> 8) & 0xFF),
                  static_cast<int>((colourRef >> 16) & 0xFF));
}

void ColourCombo::DrawSwatch(QPainter& painter, const QRect& rect, std::uint32_t colourRef,
                             bool focused) {
    // A 72 by 18 row gives a 68 by 14 swatch. A rect too small for any swatch skips the fill but
    // can still get the focus mark.
    const QRect swatch = rect.adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
    if (swatch.width() > 0 && swatch.height() > 0) {
        painter.fillRect(swatch, ToQColor(colourRef));
        // A one-pixel black frame on the swatch's own edge pixels, as the dialogs have always
        // drawn it, so black and dark colours still show where the swatch ends.
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen drawRect covers one pixel more than the rect on the right and bottom,
        // hence the -1 to keep the frame inside the swatch.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    if (focused) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

QSize ColourCombo::sizeHint() const {
    QSize size = QComboBox::sizeHint();
    size.setWidth(std::max(size.width(), 90));
    return size;
}

// The style draws the frame and arrow with the text and icon emptied, so the swatch painted into
// the edit field afterwards is all the field shows.
void ColourCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With no items nothing is selected, and only the empty frame is drawn.
    if (currentIndex() >= 0)
        DrawSwatch(painter, field, ColourAt(), hasFocus());
}

} // namespace tavlon::gui
