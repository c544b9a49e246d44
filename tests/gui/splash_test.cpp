// The splash goes on its own after its time, or at once on a key or a mouse button pressed
// anywhere in the program; that key or click is used up by the splash and never reaches the
// main window.

#include "gui/app/splash_wnd.h"
#include "gui/base/pictures.h"
#include "gui/support/gui_test_env.h"

#include <QAction>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using tavlon::gui::SplashWnd;

namespace {

// Stands in for the main window: counts what reaches it.
class MainStandIn : public QWidget {
public:
    MainStandIn() {
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(120, 80, 900, 640);
        auto* open = new QAction(this);
        open->setShortcut(QKeySequence(Qt::Key_F6));
        // Whichever window the system activates, the shortcut would fire.
        open->setShortcutContext(Qt::ApplicationShortcut);
        connect(open, &QAction::triggered, this, [this] { ++shortcuts; });
        addAction(open);
    }
    int keys = 0;
    int clicks = 0;
    int shortcuts = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

constexpr int kLongTime = 60 * 1000; // longer than any test: only input may close the splash

} // namespace

class SplashTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env_;
    std::unique_ptr<MainStandIn> main_;

private slots:
    void init() {
        main_ = std::make_unique<MainStandIn>();
        main_->show();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
        main_->setFocus();
    }
    void cleanup() {
        if (SplashWnd* splash = SplashWnd::Current())
            splash->Dismiss();
        QTRY_VERIFY(!SplashWnd::IsShowing());
        main_.reset();
    }

    void showsThePictureCentredOverTheMainWindow() {
        SplashWnd* splash = SplashWnd::ShowSplash(main_.get(), kLongTime);
        QVERIFY(SplashWnd::IsShowing());
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), tavlon::gui::kSplashPictureSize);
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QPoint offset = splash->frameGeometry().center() - main_->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QString("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
        tavlon::test::SaveToGallery(splash, "splash");
    }

    void centredOnTheScreenWhileTheMainWindowIsBeingMaximized() {
        // Asked to maximize, the window keeps its restored rectangle until the window manager
        // answers: the splash goes where the window will be.
        QWidget frame;
        frame.setGeometry(10, 10, 200, 150);
        frame.setWindowState(Qt::WindowMaximized);
        SplashWnd* splash = SplashWnd::ShowSplash(&frame, kLongTime);
        const QPoint offset =
            splash->frameGeometry().center() - frame.screen()->availableGeometry().center();
        splash->Dismiss();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QString("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    void keyPressClosesItAndIsUsedUp() {
        QPointer<SplashWnd> splash = SplashWnd::ShowSplash(main_.get(), kLongTime);
        QTest::keyClick(main_.get(), Qt::Key_A);
        QCOMPARE(main_->keys, 0);
        QVERIFY(!SplashWnd::IsShowing());
        QTRY_VERIFY(splash.isNull());
        // Once it is gone, keys reach the main window again.
        QTest::keyClick(main_.get(), Qt::Key_A);
        QCOMPARE(main_->keys, 1);
    }

    void menuShortcutDoesNotFireUnderTheSplash() {
        QPointer<SplashWnd> splash = SplashWnd::ShowSplash(main_.get(), kLongTime);
        QTest::keyClick(main_.get(), Qt::Key_F6);
        QCOMPARE(main_->shortcuts, 0);
        QCOMPARE(main_->keys, 0);
        QVERIFY(!SplashWnd::IsShowing());
        QTRY_VERIFY(splash.isNull());
        // The main window is active again, and its shortcuts work.
        QTRY_COMPARE(QApplication::activeWindow(), main_.get());
        QTest::keyClick(main_.get(), Qt::Key_F6);
        QCOMPARE(main_->shortcuts, 1);
    }

    void mouseButtonClosesItAndIsUsedUp_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void mouseButtonClosesItAndIsUsedUp() {
        QFETCH(Qt::MouseButton, button);
        QPointer<SplashWnd> splash = SplashWnd::ShowSplash(main_.get(), kLongTime);
        QTest::mouseClick(main_.get(), button, {}, QPoint(30, 30));
        QCOMPARE(main_->clicks, 0);
        QTRY_VERIFY(splash.isNull());
        QTest::mouseClick(main_.get(), button, {}, QPoint(30, 30));
        QCOMPARE(main_->clicks, 1);
    }

    void clickOnTheSplashItselfClosesIt() {
        QPointer<SplashWnd> splash = SplashWnd::ShowSplash(main_.get(), kLongTime);
        QTest::mouseClick(splash.data(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(splash.isNull());
        QCOMPARE(main_->clicks, 0);
    }

    void timerClosesIt() {
        QPointer<SplashWnd> splash = SplashWnd::ShowSplash(main_.get(), 20);
        QVERIFY(SplashWnd::IsShowing());
        QTRY_VERIFY(splash.isNull());
        QVERIFY(!SplashWnd::IsShowing());
        QCOMPARE(main_->keys + main_->clicks, 0);
    }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
