// At a scale factor of 2 on a 1280 x 800 screen, 640 x 400 pixels as the program counts them,
// the code matrix window with its legend and the significance window fit on the screen with
// their buttons in reach. The program runs on a screen of that size (the offscreen platform's
// screen description) with QT_SCALE_FACTOR set, as a user's desktop would start it.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/display_view_els.h"
#include "gui/matrix/matrix_legend_view.h"
#include "gui/matrix/open_matrix.h"
#include "gui/significance/significance_dlg.h"
#include "gui/significance/significance_setup_dlg.h"

#include "files/program_files.h"
#include "significance/significance_query.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// 1280 x 800 device pixels divided by the QT_SCALE_FACTOR of 2 that main sets.
constexpr QSize kLogicalScreen{640, 400};

// Only the letters are set; every other field of the search word keeps its default.
SearchWord Word(const char* letters) {
    SearchWord word;
    word.word = letters;
    return word;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // Both are remade in init for each test. cleanup resets the app before the fixture it was
    // started from.
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // Available geometry in logical pixels, leaving out any area the platform reserves.
    QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    // Saved settings are reset so that window sizes stored by an earlier test cannot change the
    // layout. The events are processed so the workspace has its maximized size before a test
    // measures it.
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->showMaximized();
        QCoreApplication::processEvents();
    }
    // The workspace's subwindows are deleted while the app still exists. app is null when init
    // skipped before Start.
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    // The screen description gives a dpr of 1, so the ratio of 2 comes only from QT_SCALE_FACTOR.
    void theScreenIsHalfItsPixels() {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kLogicalScreen);
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }

    void theMatrixWindowAndItsLegendFitTheWorkspace() {
        auto doc = std::make_shared<CTavlonDoc>();
        auto* searchFrame = new CChildFrame(199, doc, &app->Context());
        app->MainFrame()->Workspace()->addSubWindow(searchFrame);
        searchFrame->show();
        ElsResult result;
        result.width = 9;
        result.height = 12;
        result.topLeft = 1000;
        result.rowWidth = 300;
        result.occurrences = {{1000, 300, 0, 12, 0x0000FF}, {1000 + 300 * 11, 1, 1, 9, 0xFF0000}};
        CDisplayViewELS* view =
            OpenElsMatrix(*searchFrame, result, 0, 2000000, {{"תורה", "משה"}, "Genesis"});
        QVERIFY(view);
        QCoreApplication::processEvents();
        auto* frame = qobject_cast<CChildFrame*>(view->parentWidget());
        // A frame's geometry is relative to the workspace's viewport, so the viewport is taken
        // from the origin.
        const QRect workspace(QPoint(0, 0), app->MainFrame()->Workspace()->viewport()->size());
        QVERIFY2(workspace.contains(frame->geometry()),
                 qPrintable(QString("%1x%2 at %3,%4 in %5x%6")
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(workspace.width())
                                .arg(workspace.height())));
        QVERIFY(view->LegendView()->isVisible());
        QVERIFY(frame->rect().contains(view->LegendView()->geometry()));
        // The whole result is in view.
        const QRect client = view->viewport()->rect();
        // A cell's position is 1000 + row * 300 + column, so the four corners are 1000, 1008, 4300
        // and 4308; all of them must lie in the visible client area.
        for (int row : {0, 11})
            for (int column : {0, 8})
                QVERIFY(client.contains(*view->CellRectOf(1000 + row * 300 + column)));
        test::SaveToGallery(app->MainFrame(), "matrix-scale-2");
    }

    void theSignificanceWindowFitsTheScreen() {
        SearchOptions options(app->files->Tables().corpusRanges);
        SignificanceQuery query = SignificanceQueryFor(
            app->files->TanachDat(), options, {Word("\xFA\xE5\xF8\xE4"), Word("\xEE\xF9\xE4")}, 0);
        query.controls = 2;
        query.seed = 1;
        query.subject = {"תורה (skips 1 to 20,000), משה (skips 1 to 20,000)", "All the Torah",
                         "minimum skip only, forwards and backwards"};
        // While it runs, and once the answer, the chart and the sentence are shown.
        SignificanceDlg dialog(query, app->MainFrame());
        dialog.show();
        // The first pass measures the dialog right after show, while the test may still be
        // running. The second waits up to 60 s for testEnded, unless the run has already stopped,
        // and then measures the dialog with the answer shown.
        for (int shown = 0; shown < 2; ++shown) {
            if (shown == 1) {
                QSignalSpy ended(&dialog, &SignificanceDlg::testEnded);
                QVERIFY(!dialog.Running() || ended.wait(60000));
                QVERIFY(dialog.Answer());
            }
            QCoreApplication::processEvents();
            QVERIFY2(Screen().contains(dialog.frameGeometry()),
                     qPrintable(QString("%1x%2")
                                    .arg(dialog.frameGeometry().width())
                                    .arg(dialog.frameGeometry().height())));
            // Every visible child widget is mapped to global coordinates and must lie on the
            // screen, and frameGeometry includes the window frame.
            for (QWidget* part : dialog.findChildren<QWidget*>()) {
                if (!part->isVisible())
                    continue;
                const QRect global(part->mapToGlobal(QPoint(0, 0)), part->size());
                QVERIFY2(Screen().contains(global), part->metaObject()->className());
            }
        }
        dialog.close();

        // The setup dialog, with every field it can show.
        std::vector<ControlTextChoice> texts(1);
        // A long label gives the setup dialog a wide line that it must still fit on the screen.
        texts[0].label = "A text of the library (1,000,000 letters)";
        SignificanceSetupDlg setup(false, texts, app->MainFrame());
        setup.show();
        QCoreApplication::processEvents();
        QVERIFY(Screen().contains(setup.frameGeometry()));
        // Buttons are checked whether or not they are visible.
        for (QPushButton* button : setup.findChildren<QPushButton*>()) {
            const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(Screen().contains(global), qPrintable(button->text()));
        }
        setup.close();
    }
};

// main is written out because the platform and scale variables must be set before QApplication is
// constructed, which QTEST_MAIN would do first.
int main(int argc, char** argv) {
    // A screen of 1280 x 800 pixels at twice the usual scale.
    QTemporaryDir dir;
    // The temporary folder lives until main returns, so the screen file exists for as long as the
    // application runs.
    const QString config = dir.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
                  "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // The offscreen platform reads its screen from the config file written above.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_dpi_test.moc"
