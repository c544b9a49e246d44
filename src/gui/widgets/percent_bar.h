#pragma once
// The progress bar of the search windows: a plain bar from 0 to 100 with the percentage
// ("%3d%%") centred on it. The done part is dark with light text, the rest the other way round.

#include <QWidget>

namespace tavlon::gui {

class PercentBar : public QWidget {
    Q_OBJECT
public:
    // The program's bar colours, kept as the Windows COLORREF values 0x2467CC and 0x98EAF8
    // (0x00BBGGRR): an orange-brown and a pale yellow.
    static constexpr QRgb kDoneBackground = qRgb(0xCC, 0x67, 0x24);
    static constexpr QRgb kDoneText = qRgb(0xF8, 0xEA, 0x98);

    explicit PercentBar(QWidget* parent = nullptr);

    // Positions outside 0..100 are shown (and kept) as the nearest end.
    void SetPos(int percent);
    int Pos() const { return pos_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int pos_ = 0;
};

} // namespace tavlon::gui
