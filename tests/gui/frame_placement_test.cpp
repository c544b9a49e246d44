// Windows open inside the screen's free area: the fitting of a wanted rectangle into it, and
// the help window on a 1280x800 screen at scale factor 2, where its size in logical pixels
// would otherwise run off the screen and take the title bar with it, and child windows larger
// than the workspace.

#include "gui/support/gui_test_env.h"

#include "gui/app/doc_templates.h"
#include "gui/app/mdi_client.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/frame_placement.h"
#include "gui/help/help_window.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QtTest>

using namespace tavlon::gui;

class FramePlacementTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env;

private slots:
    void fitOnScreen_data() {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 30, 640, 370); // a panel along the top
        QTest::newRow("already inside")
            << QRect(10, 40, 200, 100) << screen << QRect(10, 40, 200, 100);
        QTest::newRow("above the top")
            << QRect(100, -300, 300, 200) << screen << QRect(100, 30, 300, 200);
        QTest::newRow("past the bottom right")
            << QRect(500, 350, 300, 200) << screen << QRect(340, 200, 300, 200);
        QTest::newRow("left of the screen")
            << QRect(-50, 60, 100, 100) << screen << QRect(0, 60, 100, 100);
        QTest::newRow("larger than the screen")
            << QRect(-200, -200, 1560, 1240) << screen << QRect(0, 30, 640, 370);
        QTest::newRow("second screen to the right")
            << QRect(1200, 0, 400, 300) << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 400, 300);
        QTest::newRow("no screen known") << QRect(5, 5, 50, 50) << QRect() << QRect(5, 5, 50, 50);
    }
    void fitOnScreen() {
        QFETCH(QRect, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(FitOnScreen(wanted, available), fitted);
    }

    void openingSize_data() {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("opening");
        QTest::newRow("room to spare") << QSize(780, 620) << QSize(1920, 1050) << QSize(780, 620);
        QTest::newRow("scale 2 on 1280x800")
            << QSize(780, 620) << QSize(640, 400) << QSize(576, 360);
        QTest::newRow("only too tall") << QSize(500, 620) << QSize(1280, 400) << QSize(500, 360);
        QTest::newRow("no screen known") << QSize(780, 620) << QSize() << QSize(780, 620);
    }
    void openingSize() {
        QFETCH(QSize, wanted);
        QFETCH(QSize, available);
        QFETCH(QSize, opening);
        QCOMPARE(OpeningSize(wanted, available), opening);
    }

    void savedPlacementFitsASmallerScreen_data() {
        QTest::addColumn<QRect>("saved"); // in work-area coordinates
        QTest::addColumn<QRect>("restored");
        // Work area at (0, 12) of a 640 x 400 screen (1280 x 800 at scale 2); icons 32 pixels.
        QTest::newRow("saved at scale 1") << QRect(100, 50, 1200, 700) << QRect(100, 62, 640, 388);
        QTest::newRow("above the top") << QRect(20, -200, 300, 200) << QRect(20, 12, 300, 200);
    }
    void savedPlacementFitsASmallerScreen() {
        QFETCH(QRect, saved);
        QFETCH(QRect, restored);
        FramePlacement placement;
        placement.left = saved.left();
        placement.top = saved.top();
        placement.right = saved.left() + saved.width();
        placement.bottom = saved.top() + saved.height();
        QCOMPARE(RestoredGeometry(placement, QRect(0, 12, 640, 388), QSize(640, 400), 32),
                 restored);
    }

    // The process runs at scale 2 on a 1280x800 screen (see main below).
    void helpWindowFitsTheScreenAtScaleTwo() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        const QRect available = screen->availableGeometry();
        QCOMPARE(available.size() * 2, QSize(1280, 800));

        for (bool withOwner : {false, true}) {
            QWidget owner;
            owner.setGeometry(available.adjusted(10, 10, -10, -10));
            if (withOwner) {
                owner.show();
                QVERIFY(QTest::qWaitForWindowExposed(&owner));
            }
            HelpWindow* help =
                HelpWindow::ShowHelp(HelpTopic::Contents, withOwner ? &owner : nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(help));
            const QString where = QString("owner %1, frame %2,%3 %4x%5")
                                      .arg(withOwner)
                                      .arg(help->frameGeometry().x())
                                      .arg(help->frameGeometry().y())
                                      .arg(help->frameGeometry().width())
                                      .arg(help->frameGeometry().height());
            QVERIFY2(available.contains(help->frameGeometry()), qPrintable(where));
            delete help;
        }
    }

    // At scale 2 the workspace of a 1280x800 screen is smaller than an ELS window: each new
    // child window opens with its title bar and left edge in view (Qt alone placed them off
    // its left side), and the workspace scrolls to the rest.
    void largeChildWindowsOpenWithTheirTopLeftInView() {
        CMdiClient workspace;
        workspace.resize(600, 300);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        DocTemplate big{199, "Big ", DocumentKind::Tavlon, [](CChildFrame&) -> QWidget* {
                            auto* view = new QWidget;
                            view->setMinimumSize(760, 440);
                            return view;
                        }};
        for (int i = 0; i < 3; ++i) {
            CChildFrame* frame = big.OpenNewWindow(&workspace);
            QVERIFY(frame);
            QCOMPARE(frame->geometry().topLeft(), QPoint(0, 0));
        }
        QTRY_VERIFY(workspace.horizontalScrollBar()->isVisible());
        QVERIFY(workspace.horizontalScrollBar()->maximum() > 0);
        QVERIFY(workspace.verticalScrollBar()->maximum() > 0);
    }
};

int main(int argc, char** argv) {
    // A fixed screen for the whole process: the scale factor and the screen are read once,
    // when the application starts.
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1280, "height": 800,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    FramePlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frame_placement_test.moc"
