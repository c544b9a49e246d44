// The toolbar's pictures tell a command that can run from one that cannot: an enabled button
// shows its picture in colour, a disabled one shows it grey and lighter, at any scale.

#include "gui/support/gui_test_env.h"

#include "gui/app/toolbar_images.h"
#include "gui/frame/commands.h"

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tavlon::gui;

namespace {

// Makes an image whose pixel size is the button's size times the scale, with that device pixel
// ratio, so the button is painted at that scale. A 24 by 24 button at scale 2 gives 48 by 48
// pixels. The window colour is filled in first, so any part the button leaves transparent matches
// the background.
QImage Render(QWidget* button, qreal scale) {
    QImage image(button->size() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(button->palette().color(QPalette::Window));
    button->render(&image);
    return image;
}

// Counts strongly coloured pixels: HSV saturation above 90 and value above 60, both on a 0 to 255
// scale. Grey pixels have saturation near zero, and dark ones are left out by the value test.
int Saturated(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 90 && c.value() > 60)
                ++count;
        }
    return count;
}

// The mean lightness of each picture over the pixels where the two differ: the picture itself,
// not the button around it.
std::pair<double, double> Lightness(const QImage& a, const QImage& b) {
    double sumA = 0, sumB = 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                sumA += a.pixelColor(x, y).lightness();
                sumB += b.pixelColor(x, y).lightness();
                ++count;
            }
    // When no pixel differs, both means are 0, so the lightness check in the test fails.
    return count ? std::pair{sumA / count, sumB / count} : std::pair{0.0, 0.0};
}

} // namespace

class ToolbarImagesTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env;

private slots:
    // Five commands at two scales give ten rows, each named by the command's menu text and its
    // scale.
    void disabledButtonsAreGreyAndLighter_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<qreal>("scale");
        for (const int id : {int(ID_SEARCH_ELS), int(ID_GEMATRIA), int(ID_IMPORT_ELS_TEXT),
                             int(ID_DICTIONARY), int(ID_HELP_CONTENTS)})
            for (const qreal scale : {1.0, 2.0})
                QTest::addRow("%s at %g", FindCommand(id)->menuText, scale) << id << scale;
    }
    void disabledButtonsAreGreyAndLighter() {
        QFETCH(int, command);
        QFETCH(qreal, scale);
        QToolBar bar;
        // Both actions share this icon size, so the two rendered buttons line up pixel for pixel
        // for Lightness.
        bar.setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
        QAction* enabled = bar.addAction(ToolbarIcon(command), "enabled");
        QAction* disabled = bar.addAction(ToolbarIcon(command), "disabled");
        disabled->setEnabled(false);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        const QImage on = Render(bar.widgetForAction(enabled), scale);
        const QImage off = Render(bar.widgetForAction(disabled), scale);
        // The threshold grows with the area: 20 coloured pixels at scale 1 and 80 at scale 2,
        // because doubling the scale makes four times as many pixels.
        QVERIFY2(Saturated(on) > 20 * scale * scale, qPrintable(QString::number(Saturated(on))));
        QCOMPARE(Saturated(off), 0);
        const auto [onLight, offLight] = Lightness(on, off);
        // The disabled picture must be, on average, more than 6 lightness steps lighter over the
        // pixels where the two buttons differ.
        QVERIFY2(offLight > onLight + 6,
                 qPrintable(QString("%1 vs %2").arg(offLight).arg(onLight)));
    }

    // Counts opaque pixels of the normal picture whose grey level in the hot picture differs by 12
    // or more. More than 100 are required.
    void theHotPictureStandsOutFromTheNormalOne() {
        const QImage normal = ToolbarImage(ID_TEXT_SEARCH, ToolbarState::Normal).toImage();
        const QImage hot = ToolbarImage(ID_TEXT_SEARCH, ToolbarState::Hot).toImage();
        int changed = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                if (qAlpha(normal.pixel(x, y)) > 0 &&
                    std::abs(qGray(hot.pixel(x, y)) - qGray(normal.pixel(x, y))) >= 12)
                    ++changed;
        QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
    }
};

QTEST_MAIN(ToolbarImagesTest)
#include "toolbar_images_test.moc"
