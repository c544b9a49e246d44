// The keys a desktop user expects: F1 opens the help at the page of the window in use, Ctrl+Q
// quits, and in the help window Escape and Ctrl+W close it and Ctrl++ / Ctrl+- zoom its text.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/heb_keyboard_dlg.h"
#include "gui/help/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Sends the key to the window as the user types it, the window made active first (shortcuts
// answer only in the active window).
bool TypeInto(QWidget* window, QKeyCombination key) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::keyClick(window, key.key(), key.keyboardModifiers());
    return true;
}

// Gives the laid-out height of the help page; larger text wraps into more lines, so comparing
// heights before and after a key shows the zoom direction without reading the font.
qreal DocumentHeight(HelpWindow* window) {
    return window->Browser()->document()->documentLayout()->documentSize().height();
}

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

private slots:
    void init() { env.ResetSettings(); }
    // Deleting a null Instance() does nothing, since deleting nullptr is a no-op, so cleanup also
    // holds for tests that opened no help window.
    void cleanup() {
        delete HelpWindow::Instance();
        // Objects scheduled with deleteLater are destroyed only when DeferredDelete events run;
        // sending them here keeps one test's help window from surviving into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Ctrl+= stands for Ctrl++ on keyboards where + needs Shift; plain W checks that W alone
    // neither closes nor zooms.
    void helpWindowKeys_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("zoom"); // +1 larger text, -1 smaller, 0 unchanged
        QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape) << true << 0;
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::CTRL, Qt::Key_W) << true << 0;
        QTest::newRow("Ctrl++") << QKeyCombination(Qt::CTRL, Qt::Key_Plus) << false << 1;
        QTest::newRow("Ctrl+= (+ unshifted)")
            << QKeyCombination(Qt::CTRL, Qt::Key_Equal) << false << 1;
        QTest::newRow("Ctrl+-") << QKeyCombination(Qt::CTRL, Qt::Key_Minus) << false << -1;
        QTest::newRow("plain W") << QKeyCombination(Qt::Key_W) << false << 0;
    }
    void helpWindowKeys() {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, closes);
        QFETCH(int, zoom);
        // A QPointer goes null if a closing key deletes the window, so the check below can tell
        // deletion from a hidden window.
        QPointer<HelpWindow> window = HelpWindow::ShowHelp(HelpTopic::QuickStart);
        const qreal before = DocumentHeight(window);
        QVERIFY(TypeInto(window, key));
        // A window closed through deleteLater is still alive until these events run, and the
        // QPointer would not yet be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either deletion or hiding counts as closed, so the row holds whichever way the window
        // closes itself.
        QCOMPARE(window.isNull() || !window->isVisible(), closes);
        if (closes)
            return;
        const qreal after = DocumentHeight(window);
        // Reduces the change to its sign: a height of 400 before and 460 after gives 1, equal
        // heights give 0.
        QCOMPARE(after > before ? 1 : after < before ? -1 : 0, zoom);
    }

    void zoomStopsAtItsLimits() {
        HelpWindow* window = HelpWindow::ShowHelp(HelpTopic::Contents);
        const int normal = window->Browser()->font().pointSize();
        // The steps go far past both limits: the size must stay within normal - 4 and normal + 10
        // points and stay positive, e.g. a normal size of 9 must not fall below 5.
        for (int i = 0; i < 50; ++i)
            window->ZoomOut();
        QVERIFY(window->Browser()->font().pointSize() >= normal - 4);
        QVERIFY(window->Browser()->font().pointSize() > 0);
        for (int i = 0; i < 100; ++i)
            window->ZoomIn();
        QVERIFY(window->Browser()->font().pointSize() <= normal + 10);
    }

    void f1OpensThePageOfTheActiveWindow_data() {
        // The -1 row opens no child window, so F1 reaches only the main frame and must open the
        // index page.
        QTest::addColumn<int>("templateIndex"); // -1: no child window
        QTest::addColumn<QString>("page");
        QTest::newRow("no window") << -1 << "index.html";
        QTest::newRow("ELS search") << int(kElsSearchTemplate) << "els_search.html";
        QTest::newRow("code matrix") << int(kMatrixTemplate) << "code_matrix.html";
        QTest::newRow("gematria") << int(kGematriaTemplate) << "gematria.html";
        // The book viewer and the text search both map to concordance.html.
        QTest::newRow("book viewer") << int(kBookTemplate) << "concordance.html";
        QTest::newRow("text search") << int(kTextSearchTemplate) << "concordance.html";
    }
    void f1OpensThePageOfTheActiveWindow() {
        QFETCH(int, templateIndex);
        QFETCH(QString, page);
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        if (templateIndex >= 0) {
            // A stand-in view: which page answers depends on the window's kind alone.
            DocTemplate& tmpl = app->Template(static_cast<TemplateIndex>(templateIndex));
            tmpl.createView = [](CChildFrame&) { return new QLabel("view"); };
            // The test counts on the newly opened child being the active one when F1 reaches the
            // main frame.
            QVERIFY(tmpl.OpenNewWindow(frame->Workspace()));
        }
        QVERIFY(TypeInto(frame, QKeyCombination(Qt::Key_F1)));
        HelpWindow* help = HelpWindow::Instance();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The page is compared as a full resource URL, e.g. "gematria.html" must load as
        // qrc:/help/gematria.html.
        QCOMPARE(help->Browser()->source(), QUrl("qrc:/help/" + page));
        // A QVERIFY that fails above returns at once, and this call is then not reached.
        app->ExitInstance();
    }

    void f1FromTheKeyboardOpensTheTypingPage() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        // F1 is then typed into the keyboard dialog rather than the main frame, so the dialog's
        // own page must answer.
        app->MainFrame()->RunCommand(ID_HEBREW_KEYBOARD);
        QVERIFY(app->keyboardDialog);
        QVERIFY(TypeInto(app->keyboardDialog, QKeyCombination(Qt::Key_F1)));
        QVERIFY(HelpWindow::Instance());
        QCOMPARE(HelpWindow::Instance()->Browser()->source(), QUrl("qrc:/help/keyboard.html"));
        app->ExitInstance();
    }

    void ctrlQClosesTheMainWindow() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        QVERIFY(frame->isVisible());
        QVERIFY(TypeInto(frame, QKeyCombination(Qt::CTRL, Qt::Key_Q)));
        // Quitting is checked by the frame becoming hidden, so the test keeps running to call
        // ExitInstance itself.
        QVERIFY(!frame->isVisible());
        app->ExitInstance();
    }
};

// init and cleanup run around every test function and every data row, so each row gets fresh
// settings and no leftover help window.
QTEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
