// The program's push button looks like a button at any scale: a raised edge on all four sides
// (light above and left, dark below and right), and the default button framed in dark on all
// four, even at a fractional scale where a one-pixel line can round away.

#include "gui/support/gui_test_env.h"

#include "gui/widgets/tavlon_button.h"

#include <QImage>
#include <QtTest>

using tavlon::gui::TavlonButton;

namespace {

struct Sides {
    QRgb left, top, right, bottom, face;
};

// The outermost device pixel in the middle of each side, and the face in the middle of the
// button's left half (clear of the text).
Sides Render(TavlonButton& button, qreal scale) {
    // Whole device pixels only: the last one of a half-covered column belongs to the next widget.
    const QSize device(int(button.width() * scale), int(button.height() * scale));
    QImage image(device, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    button.render(&image);
    const int w = image.width();
    const int h = image.height();
    return {image.pixel(0, h / 2), image.pixel(w / 2, 0), image.pixel(w - 1, h / 2),
            image.pixel(w / 2, h - 1), image.pixel(qRound(3 * scale) + 2, h / 2)};
}

int Grey(QRgb colour) {
    return qGray(colour);
}

} // namespace

class TavlonButtonTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env;

private slots:
    void drawnWithAnEdgeOnEverySide_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("isDefault");
        for (qreal scale : {1.0, 1.25, 1.5, 2.0})
            for (QSize size : {QSize(75, 23), QSize(76, 24)})
                for (bool isDefault : {false, true})
                    QTest::addRow("scale %g, %dx%d%s", scale, size.width(), size.height(),
                                  isDefault ? ", default" : "")
                        << scale << size << isDefault;
    }
    void drawnWithAnEdgeOnEverySide() {
        QFETCH(qreal, scale);
        QFETCH(QSize, size);
        QFETCH(bool, isDefault);
        TavlonButton button("OK");
        button.setDefault(isDefault);
        button.resize(size);
        const Sides sides = Render(button, scale);
        const int face = Grey(sides.face);
        for (QRgb side : {sides.left, sides.top, sides.right, sides.bottom})
            QVERIFY2(qAlpha(side) == 255 &&
                         (side & 0xFFFFFF) != (QColor(Qt::magenta).rgb() & 0xFFFFFF),
                     "the edge must be painted to the last pixel");
        // Below and right darker than the face: the button stands out of the dialog.
        QVERIFY(Grey(sides.right) < face - 20);
        QVERIFY(Grey(sides.bottom) < face - 20);
        if (isDefault) {
            QVERIFY(Grey(sides.left) < face - 20);
            QVERIFY(Grey(sides.top) < face - 20);
        } else {
            QVERIFY(Grey(sides.left) >= face);
            QVERIFY(Grey(sides.top) >= face);
        }
    }

    void pressedLooksPressedIn() {
        TavlonButton button("Cancel");
        button.resize(75, 23);
        const Sides up = Render(button, 1.0);
        button.setDown(true);
        const Sides down = Render(button, 1.0);
        // Held down, the light edge above goes dark: the button is pushed into the dialog.
        QVERIFY(Grey(down.top) < Grey(up.top) - 20);
        QVERIFY(Grey(down.left) < Grey(up.left) - 20);
    }
};

QTEST_MAIN(TavlonButtonTest)
#include "tavlon_button_test.moc"
