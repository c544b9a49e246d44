// The progress bar of the search windows: where the two colours meet, which colour the text
// takes in each part, and what happens beyond the range.

#include "gui/widgets/percent_bar.h"

#include "gui/support/gui_test_env.h"

#include <QtTest>

#include <memory>

using tavlon::gui::PercentBar;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 22;
constexpr QRgb kDark = qRgb(0xCC, 0x67, 0x24);
constexpr QRgb kLight = qRgb(0xF8, 0xEA, 0x98);

QImage Draw(int pos) {
    PercentBar bar;
    bar.resize(kWidth, kHeight);
    bar.SetPos(pos);
    tavlon::test::SaveToGallery(&bar, QString("percent_bar_%1").arg(pos));
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether some pixel of the area is (nearly) this colour: the text's ink, at full strength in
// the thick parts of the digits, where the background is the other colour.
bool HasColour(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(colour)) < 24 &&
                qAbs(qGreen(pixel) - qGreen(colour)) < 24 &&
                qAbs(qBlue(pixel) - qBlue(colour)) < 24)
                return true;
        }
    return false;
}

} // namespace

class PercentBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { env_ = std::make_unique<tavlon::test::GuiTestEnv>(); }

    void paintsTheDonePartDarkAndTheRestLight_data() {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QRgb>("leftEdge");
        QTest::addColumn<QRgb>("rightEdge");
        QTest::addColumn<QRgb>("textInk"); // the text sits in the rest part up to 37 %
        // COLORREF 0x2467CC and 0x98EAF8: blue in the high byte, red in the low one.
        const QRgb dark = kDark;
        const QRgb light = kLight;
        QTest::newRow("0") << 0 << 0 << light << light << dark;
        QTest::newRow("37") << 37 << 37 << dark << light << dark;
        QTest::newRow("100") << 100 << 100 << dark << dark << light;
        QTest::newRow("150 is shown as 100") << 150 << 100 << dark << dark << light;
        QTest::newRow("-5 is shown as 0") << -5 << 0 << light << light << dark;
    }

    void paintsTheDonePartDarkAndTheRestLight() {
        QFETCH(int, pos);
        QFETCH(int, shown);
        QFETCH(QRgb, leftEdge);
        QFETCH(QRgb, rightEdge);
        QFETCH(QRgb, textInk);

        const QImage image = Draw(pos);
        const int y = kHeight / 2;
        QCOMPARE(image.pixel(1, y) & 0xFFFFFF, leftEdge & 0xFFFFFF);
        QCOMPARE(image.pixel(kWidth - 2, y) & 0xFFFFFF, rightEdge & 0xFFFFFF);
        // The colours meet at pos * width / 100.
        if (shown > 0 && shown < 100) {
            const int split = shown * kWidth / 100;
            QCOMPARE(image.pixel(split - 1, 1) & 0xFFFFFF, leftEdge & 0xFFFFFF);
            QCOMPARE(image.pixel(split, 1) & 0xFFFFFF, rightEdge & 0xFFFFFF);
        }
        // Around the centre, clear of the edge at 37 %.
        const QRect middle(kWidth / 2 - 15, 0, 30, kHeight);
        QVERIFY(HasColour(image, middle, textInk));
        // The text is the shown position: the bar looks exactly like one set to it.
        if (shown != pos)
            QCOMPARE(image, Draw(shown));
    }

    void keepsThePositionInRange() {
        PercentBar bar;
        QCOMPARE(bar.Pos(), 0);
        bar.SetPos(37);
        QCOMPARE(bar.Pos(), 37);
        bar.SetPos(150);
        QCOMPARE(bar.Pos(), 100);
        bar.SetPos(-1);
        QCOMPARE(bar.Pos(), 0);
    }

    // A letter cut by the end of the done part shows both text colours: draw at a position
    // whose edge runs through the text, and the middle holds ink of both colours.
    void textTakesTheColourOfThePartItIsIn() {
        const QImage image = Draw(50);
        const QRect left(kWidth / 2 - 30, 0, 30, kHeight);
        const QRect right(kWidth / 2, 0, 30, kHeight);
        QVERIFY(HasColour(image, left, kLight));
        QVERIFY(HasColour(image, right, kDark));
    }

private:
    std::unique_ptr<tavlon::test::GuiTestEnv> env_;
};

QTEST_MAIN(PercentBarTest)
#include "percent_bar_test.moc"
