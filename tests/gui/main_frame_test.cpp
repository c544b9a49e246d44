// The application's start-up and its main window: the corpus check, the title, the menus, the
// toolbar, the placement kept between runs, and the commands that open tool windows.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/menus.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/settings.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/frame_placement.h"
#include "gui/hebrew/heb_keyboard_dlg.h"

#include "corpus/corpus_files.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Titles are kept as written, with their & markers.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

// Separators are listed as "-". If no menu has the title, the list is empty.
QStringList PopupTexts(QMenuBar* bar, const QString& title) {
    QStringList texts;
    for (QAction* action : bar->actions())
        if (action->text() == title)
            for (QAction* item : action->menu()->actions())
                texts << (item->isSeparator() ? QString("-") : item->text());
    return texts;
}

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

private slots:
    // Settings are reset so a placement saved by an earlier test does not change this one's start.
    void init() { env.ResetSettings(); }

    // Three ways to break the corpus: all four files deleted, Bible.idx one byte short, or
    // Tanach.dat deleted.
    void startRefusesAMissingOrInconsistentCorpus_data() {
        QTest::addColumn<QString>("broken");
        QTest::newRow("empty folder") << "all";
        QTest::newRow("Bible.idx one byte short") << "Bible.idx";
        QTest::newRow("Tanach.dat missing") << "Tanach.dat";
    }
    void startRefusesAMissingOrInconsistentCorpus() {
        QFETCH(QString, broken);
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        const QString path = fixture.Home() + "/" + broken;
        if (broken == "all") {
            for (const char* name : {kTanachDat, kTanachIdx, kBibleDat, kBibleIdx})
                QFile::remove(fixture.Home() + "/" + name);
        } else if (broken == "Bible.idx") {
            // The file is read whole, deleted, and written again without its last byte.
            QFile original(path);
            QVERIFY(original.open(QIODevice::ReadOnly));
            QByteArray bytes = original.readAll();
            original.close();
            QFile::remove(path);
            bytes.chop(1);
            QFile shorter(path);
            QVERIFY(shorter.open(QIODevice::WriteOnly));
            shorter.write(bytes);
        } else {
            QFile::remove(path);
        }
        // Start returns null when the corpus check fails, and only the setup message is shown.
        auto app = fixture.Start();
        QVERIFY(!app);
        QCOMPARE(fixture.messages,
                 QStringList{"Problem initializing.\nYou should run the setup program again."});
    }

    void mainWindowHasItsTitleMenusToolbarAndStatusBar() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        QVERIFY(fixture.messages.isEmpty());
        CMainFrame* frame = app->MainFrame();
        QCOMPARE(frame->windowTitle(), QString("Tavlon v2.3"));
        // 128 is also the menu id shown again once every child window is closed.
        QCOMPARE(frame->ShownMenuId(), 128);
        QCOMPARE(MenuTitles(frame->menuBar()),
                 (QStringList{"&File", "&View", "&Codes", "C&oncordance", "&Tools", "&Help"}));

        // Each toolbar action is matched back to its command id by searching Commands().
        // Separators match no command and stay 0.
        QList<int> toolbar;
        for (QAction* action : frame->ToolBar()->actions()) {
            int id = 0;
            for (const CommandInfo& command : Commands())
                if (frame->Action(command.id) == action)
                    id = command.id;
            toolbar << id;
        }
        QCOMPARE(toolbar, (QList<int>{32779, 0, 32771, 32772, 32778, 32795, 0, 32796, 32775, 32793,
                                      0, 32774, 57664}));
        QCOMPARE(frame->Action(ID_SEARCH_ELS)->toolTip(), QString("Hebrew ELS search"));
        QCOMPARE(frame->Action(ID_SEARCH_ELS)->statusTip(),
                 QString("Search for coinciding Equidistant Letter Sequences"));
        QCOMPARE(frame->Action(ID_QUICK_START)->statusTip(),
                 QString("A quick tour of Tavlon features"));
        QCOMPARE(frame->ToolBar()->iconSize(), QSize(32, 32));
        // Its context menu and the View menu give it one name.
        QCOMPARE(frame->ToolBar()->windowTitle(),
                 frame->Action(ID_VIEW_TOOLBAR)->text().remove('&'));

        // The status bar must hold a label that reads "Ready".
        const auto labels = frame->statusBar()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == "Ready"; }));

        // Windows the program does not have yet are not offered; the keyboard and help are.
        for (int id : {ID_EXPORT_RESULTS, ID_FILE_PRINT, ID_WINDOW_TILE})
            QVERIFY2(!frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id :
             {ID_SEARCH_ELS, ID_SEARCH_IMPORTED_ELS, ID_GEMATRIA, ID_TEXT_SEARCH, ID_YEAR_VERSE,
              ID_VIEW_BOOK, ID_HEBREW_KEYBOARD, ID_DICTIONARY, ID_IMPORT_DICTIONARY,
              ID_IMPORT_ELS_TEXT, ID_PREFERENCES, ID_QUICK_START, ID_HELP_CONTENTS, ID_APP_ABOUT,
              ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
            QVERIFY2(frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        app->ExitInstance();
    }

    void everyMenuHasItsPopupsAndFileCommands_data() {
        QTest::addColumn<int>("menuId");
        QTest::addColumn<QStringList>("file");
        const QStringList exitOnly{"-", "E&xit"};
        QTest::newRow("128 main") << 128 << exitOnly;
        QTest::newRow("130 book") << 130 << exitOnly;
        QTest::newRow("131 gematria")
            << 131 << QStringList{"&Export Results", "Save Results &As...", "-", "E&xit"};
        QTest::newRow("132 text search")
            << 132 << QStringList{"&Export Results", "Save Results &As...", "-", "E&xit"};
        QTest::newRow("199 ELS") << 199
                                 << QStringList{"&Save Search Words...",
                                                "&Load Search Words...",
                                                "&Export Search Results",
                                                "Save Results &As...",
                                                "-",
                                                "E&xit"};
        QTest::newRow("201 imported ELS") << 201
                                          << QStringList{"&Save Search Words...",
                                                         "&Load Search Words...",
                                                         "&Export Results",
                                                         "Save Results &As...",
                                                         "-",
                                                         "E&xit"};
        QTest::newRow("200 matrix") << 200 << QStringList{"Export P&icture...",
                                                          "-",
                                                          "&Print...\tCtrl+P",
                                                          "Print Pre&view",
                                                          "P&rint Setup...",
                                                          "-",
                                                          "E&xit"};
    }
    // The bar is built from new actions named after each command's menu text and owned by the
    // local QObject. actions.at throws if the bar asks for an id that Commands() lacks.
    void everyMenuHasItsPopupsAndFileCommands() {
        QFETCH(int, menuId);
        QFETCH(QStringList, file);
        std::map<int, QAction*> actions;
        QObject owner;
        for (const CommandInfo& command : Commands())
            actions[command.id] = new QAction(command.menuText, &owner);
        QMenuBar bar;
        BuildMenuBar(&bar, menuId, [&](int id) { return actions.at(id); });

        QStringList titles{"&File", "&View", "&Codes", "C&oncordance", "&Tools"};
        // Every menu id except 128 adds a Window menu between Tools and Help.
        if (menuId != 128)
            titles << "&Window";
        titles << "&Help";
        QCOMPARE(MenuTitles(&bar), titles);
        QCOMPARE(PopupTexts(&bar, "&File"), file);
        QCOMPARE(PopupTexts(&bar, "&View"), (QStringList{"&Toolbar", "&Status Bar"}));
        QCOMPARE(PopupTexts(&bar, "&Codes"),
                 (QStringList{"&Search Hebrew ELS...", "Search &Imported ELS...", "&Gematria,,,",
                              "&Year Verse..."}));
        QCOMPARE(PopupTexts(&bar, "C&oncordance"), (QStringList{"&Search...", "&View Book..."}));
        QCOMPARE(PopupTexts(&bar, "&Tools"),
                 (QStringList{"&Hebrew Keyboard", "&Import ELS Text...",
                              "My English-Hebrew &Dictionary...", "I&mport Dictionary...", "-",
                              "&Preferences..."}));
        if (menuId != 128)
            QCOMPARE(PopupTexts(&bar, "&Window"),
                     (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons"}));
        QCOMPARE(PopupTexts(&bar, "&Help"),
                 (QStringList{"A &Quick Start", "Contents...", "-", "&About Tavlon..."}));
    }

    // With no saved placement, the first start is maximized. The normal geometry set here is saved
    // on close and used by the second start.
    void placementIsMaximizedFirstThenRestored() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        {
            auto app = fixture.Start();
            QVERIFY(app);
            QVERIFY(app->MainFrame()->isMaximized());
            app->MainFrame()->showNormal();
            app->MainFrame()->setGeometry(100, 80, 640, 480);
            // Closing and exiting store the placement that LoadFramePlacement reads back below.
            QVERIFY(app->MainFrame()->close());
            app->ExitInstance();
        }
        const auto saved = LoadFramePlacement();
        QVERIFY(saved);
        // The saved right − left gives back the width of 640, and bottom − top the height of 480.
        QCOMPARE(saved->right - saved->left, 640);
        QCOMPARE(saved->bottom - saved->top, 480);
        QCOMPARE(saved->showState, ShowState::Normal);

        auto app = fixture.Start();
        QVERIFY(app);
        QVERIFY(!app->MainFrame()->isMaximized());
        QCOMPARE(app->MainFrame()->geometry(), QRect(100, 80, 640, 480));
        app->ExitInstance();
    }

    // The work area starts 24 pixels down. Each saved top is shifted by 24, as in 50 → 74. Beyond
    // the right edge x becomes 1280 − 32 = 1248, and beyond the bottom y becomes 800 − 32 = 768.
    // The values 1247 and 743 + 24 = 767 already fit and are kept.
    void placementOffTheScreenIsPulledBack_data() {
        QTest::addColumn<QRect>("saved"); // left, top, width, height in work-area coordinates
        QTest::addColumn<QPoint>("expected");
        // Work area at (0, 24) of a 1280 x 800 screen; icons 32 pixels.
        QTest::newRow("inside") << QRect(100, 50, 600, 400) << QPoint(100, 74);
        QTest::newRow("beyond the right edge") << QRect(5000, 50, 600, 400) << QPoint(1248, 74);
        QTest::newRow("beyond the bottom") << QRect(10, 3000, 600, 400) << QPoint(10, 768);
        QTest::newRow("just inside") << QRect(1247, 743, 600, 400) << QPoint(1247, 767);
    }
    void placementOffTheScreenIsPulledBack() {
        QFETCH(QRect, saved);
        QFETCH(QPoint, expected);
        FramePlacement placement;
        placement.left = saved.left();
        placement.top = saved.top();
        placement.right = saved.left() + saved.width();
        placement.bottom = saved.top() + saved.height();
        // Only the position is pulled back. The size always stays the saved one.
        const QRect geometry =
            RestoredGeometry(placement, QRect(0, 24, 1280, 776), QSize(1280, 800), 32);
        QCOMPARE(geometry.topLeft(), expected);
        QCOMPARE(geometry.size(), saved.size());
    }

    void savedPlacementBeyondTheScreenOpensOnIt() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The saved left edge is 500 pixels past the real screen's right edge.
        SaveFramePlacement(
            {ShowState::Normal, screen.width() + 500, 10, screen.width() + 1100, 410});
        auto app = fixture.Start();
        QVERIFY(app);
        // At least kIconSize pixels of the window must lie on the screen.
        QVERIFY(app->MainFrame()->geometry().left() <= screen.width() - CMainFrame::kIconSize);
        app->ExitInstance();
    }

    void childWindowsBringTheirMenuTitleAndLimits() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        // A stand-in view: the search windows are not part of this test.
        app->Template(kElsSearchTemplate).createView = [](CChildFrame&) {
            return new QLabel("view");
        };
        frame->UpdateCommandStates();
        QVERIFY(frame->Action(ID_SEARCH_ELS)->isEnabled());

        // Two runs give two windows, numbered 1 and 2 in their titles.
        frame->RunCommand(ID_SEARCH_ELS);
        frame->RunCommand(ID_SEARCH_ELS);
        const auto windows = frame->Workspace()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows[0]->windowTitle(), QString("ELS Search 1"));
        QCOMPARE(windows[1]->windowTitle(), QString("ELS Search 2"));
        QVERIFY(!(windows[0]->windowFlags() & Qt::WindowMaximizeButtonHint));

        // Activating a search window switches to its menu, 199. This adds the Window menu, appends
        // the window title to the frame title and renames Export.
        frame->Workspace()->setActiveSubWindow(windows[1]);
        QCOMPARE(frame->ShownMenuId(), 199);
        QVERIFY(MenuTitles(frame->menuBar()).contains("&Window"));
        QCOMPARE(frame->windowTitle(), QString("Tavlon v2.3 - ELS Search 2"));
        QCOMPARE(frame->Action(ID_EXPORT_RESULTS)->text(), QString("&Export Search Results"));

        // "New Window" opens a further frame on the same document.
        frame->RunCommand(ID_WINDOW_NEW);
        const auto after = frame->Workspace()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(after.size(), 3);
        auto* first = qobject_cast<CChildFrame*>(windows[1]);
        auto* further = qobject_cast<CChildFrame*>(after[2]);
        QCOMPARE(further->Document(), first->Document());

        // A search window cannot be made smaller than it opened.
        first->resize(500, 400);
        // The size at this call becomes the minimum, so the smaller resize below is held at 500 ×
        // 400.
        first->KeepOpeningSizeAsMinimum();
        first->resize(200, 100);
        QCOMPARE(first->size(), QSize(500, 400));

        frame->Workspace()->closeAllSubWindows();
        // The closed sub-windows are deleted later. Flushing deferred deletes lets the frame
        // return to menu 128 and the bare title.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->ShownMenuId(), 128);
        QCOMPARE(frame->windowTitle(), QString("Tavlon v2.3"));
        app->ExitInstance();
    }

    // The keyboard opens once and a second run reuses it. Closing the keyboard clears the
    // application's pointer, and the next run opens a new one.
    void keyboardOpensOnceAndClosesItsSlot() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        frame->RunCommand(ID_HEBREW_KEYBOARD);
        QVERIFY(app->keyboardDialog);
        CHebKeyboardDlg* first = app->keyboardDialog;
        frame->RunCommand(ID_HEBREW_KEYBOARD);
        QCOMPARE(app->keyboardDialog.data(), first);
        QCOMPARE(frame->findChildren<CHebKeyboardDlg*>().size(), 1);

        first->close();
        // The pointer reads empty only after the dialog is deleted. So pending events and deferred
        // deletes are processed before checking it.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!app->keyboardDialog);
        frame->RunCommand(ID_HEBREW_KEYBOARD);
        QVERIFY(app->keyboardDialog);
        app->ExitInstance();
    }
};

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
