// The significance test of the ELS search window: the button follows the listed search, the
// dialog that asks for N, the kind and the seed refuses bad values, the test runs exactly the
// listed search as the core runs it (Genesis, and an imported text), Cancel and closing end it,
// and the chart is saved as PNG and SVG with the real value's line in its colour.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"
#include "gui/support/imported_texts.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/els/search_els_imp_view.h"
#include "gui/els/search_els_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/significance/significance_chart_view.h"
#include "gui/significance/significance_dlg.h"
#include "gui/significance/significance_setup_dlg.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include "els/search_setup.h"
#include "import/builtin_languages.h"
#include "significance/significance_chart.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

const std::string kTorah = "\xFA\xE5\xF8\xE4"; // reading order
const std::string kMoses = "\xEE\xF9\xE4";
constexpr int kTimeoutMs = 180000;

// The longest vertical run of pixels in colour, over all columns of image.
int LongestRunOf(const QImage& image, const QColor& colour) {
    int longest = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = image.pixelColor(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The newest shown dialog of its kind under view (closed ones may wait for their deletion).
template <typename Dialog> Dialog* Shown(QWidget* view) {
    const QList<Dialog*> dialogs = view->findChildren<Dialog*>();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

} // namespace

class SignificanceDialogTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    CSearchELSView* OpenWindow() {
        app->MainFrame()->RunCommand(ID_SEARCH_ELS);
        QMdiSubWindow* active = app->MainFrame()->Workspace()->activeSubWindow();
        return active ? qobject_cast<CSearchELSView*>(active->widget()) : nullptr;
    }

    // Torah and Moses over Genesis, searched to the end.
    CSearchELSView* SearchedWindow() {
        CSearchELSView* view = OpenWindow();
        if (!view)
            return nullptr;
        const auto& ranges = app->files->Tables().corpusRanges;
        SelectRange(view->Options(), *RangeIndexOfName("genesis", ranges), ranges);
        view->WordList()->AddWord(kTorah);
        view->WordList()->AddWord(kMoses);
        return SearchToTheEnd(view) ? view : nullptr;
    }

    static bool SearchToTheEnd(CSearchELSView* view) {
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        QTest::mouseClick(view->BeginButton(), Qt::LeftButton);
        return finished.wait(kTimeoutMs);
    }

    // Clicks "Significance..." and returns the dialog that asks for the settings.
    static SignificanceSetupDlg* ClickSignificance(CSearchELSView* view) {
        QTest::mouseClick(view->SignificanceButton(), Qt::LeftButton);
        return Shown<SignificanceSetupDlg>(view);
    }

    // Fills the setup dialog, presses OK and returns the test's dialog it opens.
    static SignificanceDlg* StartTest(CSearchELSView* view, SignificanceSetupDlg* setup,
                                      const QString& controls, int kindRow, const QString& seed) {
        setup->ControlsField()->setText(controls);
        setup->KindBox()->setCurrentIndex(kindRow);
        setup->SeedField()->setText(seed);
        setup->accept();
        return Shown<SignificanceDlg>(view);
    }

    static bool WaitForEnd(SignificanceDlg* dialog) {
        if (!dialog->Running())
            return true;
        QSignalSpy ended(dialog, &SignificanceDlg::testEnded);
        return ended.wait(kTimeoutMs);
    }

private slots:
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        app = fixture->Start();
        QVERIFY(app);
    }
    void cleanup() {
        if (app)
            app->ExitInstance();
        app.reset();
        fixture.reset();
    }

    // Enabled only when a search has listed results and none runs; the test runs the listed
    // search, not the words and options changed since.
    void buttonFollowsTheListedSearch() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        QVERIFY(!view->SignificanceButton()->isEnabled());
        const auto& ranges = app->files->Tables().corpusRanges;
        SelectRange(view->Options(), *RangeIndexOfName("genesis", ranges), ranges);
        view->WordList()->AddWord(kTorah);
        view->WordList()->AddWord(kMoses);
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        view->BeginSearch();
        QVERIFY(!view->SignificanceButton()->isEnabled());
        QVERIFY(finished.wait(kTimeoutMs));
        QVERIFY(view->ResultList()->RowCount() > 0);
        QVERIFY(view->SignificanceButton()->isEnabled());

        const SignificanceQuery listed = *view->ListedSearch();
        QCOMPARE(listed.words.size(), size_t(2));
        QCOMPARE(listed.words[0].word, kTorah);
        QCOMPARE(listed.params.rangeEnd, ranges.at(2).last);
        view->WordList()->AddWord(std::string("\xE0\xE1"));
        SelectRange(view->Options(), *RangeIndexOfName("exodus", ranges), ranges);
        QCOMPARE(view->ListedSearch()->words, listed.words);
        QCOMPARE(view->ListedSearch()->params.rangeStart, listed.params.rangeStart);

        // A search that lists nothing leaves nothing to test.
        view->WordList()->RemoveAt(2);
        view->WordList()->RemoveAt(1);
        view->WordList()->RemoveAt(0);
        view->WordList()->AddWord(std::string("\xFA\xFA\xFA\xFA\xFA\xFA\xFA"));
        view->WordList()->AddWord(std::string("\xF5\xF5\xF5\xF5\xF5\xF5\xF5"));
        QVERIFY(SearchToTheEnd(view));
        QCOMPARE(view->ResultList()->RowCount(), 0);
        QVERIFY(!view->SignificanceButton()->isEnabled());
        view->OpenSignificance();
        QVERIFY(!Shown<SignificanceSetupDlg>(view));
    }

    // Bad values keep the dialog open with their message; good ones run the listed search over
    // Genesis exactly as the core runs it, and the answer, chart and sentence show that run.
    // Then the chart is saved as PNG and as SVG, and a write that fails says why.
    void runsTheListedSearchAndSavesItsChart() {
        CSearchELSView* view = SearchedWindow();
        QVERIFY(view);
        view->WordList()->AddWord(std::string("\xE0\xE1")); // an edit after the search
        SignificanceSetupDlg* setup = ClickSignificance(view);
        QVERIFY(setup);
        QCOMPARE(setup->ControlsField()->text(), QString("1000"));
        QCOMPARE(setup->KindBox()->count(), 3);
        bool seedIsNumber = false;
        QVERIFY(setup->SeedField()->text().toLongLong(&seedIsNumber) > 0 && seedIsNumber);

        const std::pair<QString, QString> bad[] = {
            {"0", "Please enter an integer between 1 and 1000000."},
            {"many", "Please enter an integer."},
        };
        for (const auto& [controls, message] : bad) {
            fixture->messages.clear();
            QVERIFY(!StartTest(view, setup, controls, 0, "5"));
            QCOMPARE(fixture->messages, QStringList{message});
            QVERIFY(setup->isVisible());
        }
        fixture->messages.clear();
        QVERIFY(!StartTest(view, setup, "5", 0, "-3"));
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY(fixture->messages.front().startsWith("Please enter a seed"));

        // The bound of the compact count: a bad one keeps the dialog open on its field.
        fixture->messages.clear();
        setup->ThresholdField()->setText("4,5");
        QVERIFY(!StartTest(view, setup, "6", 0, "11"));
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY(fixture->messages.front().startsWith("Please enter a proximity"));
        QCOMPARE(setup->ThresholdField()->selectedText(), QString("4,5"));
        setup->ThresholdField()->setText("6");
        fixture->messages.clear();
        SignificanceDlg* dialog = StartTest(view, setup, "6", 0, "11");
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(WaitForEnd(dialog));
        QVERIFY(fixture->messages.isEmpty());
        QVERIFY(dialog->Answer());

        SignificanceQuery query = *view->ListedSearch();
        QCOMPARE(query.words.size(), size_t(2));
        query.controls = 6;
        query.kind = ControlKind::kLetters;
        query.seed = 11;
        query.threshold = 36;
        QCOMPARE(dialog->Query().threshold, query.threshold);
        const SignificanceResult expected = RunSignificance(query);
        QCOMPARE(int(expected.status), int(SignificanceStatus::kDone));
        const SignificanceResult& answer = *dialog->Answer();
        QVERIFY(answer.real == expected.real);
        QVERIFY(answer.bests == expected.bests);
        QCOMPARE(dialog->ProgressBar()->value(), 6);
        QVERIFY(answer.compacts == expected.compacts);
        // What was tested, and the answer by both statistics, as the terminal writes them.
        QVERIFY(dialog->AboutLabel()->text().startsWith(
            QString::fromStdString("Words: " + expected.subject.words)));
        QVERIFY(dialog->AboutLabel()->text().contains("Controls: 6 control texts, letters "
                                                      "shuffled, seed 11"));
        for (const auto statistic :
             {SignificanceStatistic::kBestProximity, SignificanceStatistic::kCompactMatrices})
            QVERIFY(dialog->HeadlineLabel()->text().contains(
                QString::fromStdString(StatisticAnswer(expected, statistic))));
        QVERIFY(dialog->HeadlineLabel()->text().contains(
            QString("p = %1").arg(QString::fromStdString(PText(expected.P())))));
        // The chart and the sentence follow the statistic chosen.
        const SignificanceStatistic first = ChartStatisticFor(expected);
        for (const auto statistic : {first, first == SignificanceStatistic::kBestProximity
                                                ? SignificanceStatistic::kCompactMatrices
                                                : SignificanceStatistic::kBestProximity}) {
            dialog->StatisticBox()->setCurrentIndex(
                dialog->StatisticBox()->findData(static_cast<int>(statistic)));
            QCOMPARE(dialog->SentenceLabel()->text(),
                     QString::fromStdString(SignificanceSentence(expected, statistic)));
            QVERIFY(dialog->Chart()->Histogram());
            QCOMPARE(dialog->Chart()->Histogram()->counts, HistogramOf(expected, statistic).counts);
        }
        dialog->StatisticBox()->setCurrentIndex(
            dialog->StatisticBox()->findData(static_cast<int>(first)));
        QVERIFY(dialog->SaveButton()->isEnabled());
        QVERIFY(!dialog->CancelButton()->isEnabled());

        QTemporaryDir dir;
        const QString base = dir.filePath("chart");
        dialog->chooseChartFile = [&] { return std::make_pair(base, PictureFormat::kPng); };
        QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
        QImage png(base + ".png");
        QVERIFY(!png.isNull());
        QVERIFY2(LongestRunOf(png, kChartRealColour) > png.height() / 2,
                 "the real value's line runs down the plot in its colour");
        QVERIFY(LongestRunOf(png, kChartBarColour) > 0);

        // The name's suffix wins over the filter.
        dialog->chooseChartFile = [&] {
            return std::make_pair(base + ".svg", PictureFormat::kPng);
        };
        QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
        QFile svg(base + ".svg");
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        QVERIFY(drawing.contains("<svg"));
        QVERIFY(drawing.contains(kChartRealColour.name().toLatin1()));
        QVERIFY(drawing.contains("This search: "));
        // The picture says what it shows: the caption's lines (wrapped where they are long).
        const SignificanceTally tally = expected.Tally(first);
        for (const std::string& part :
             {std::string("skips 1 to 20,000"), "Range: " + expected.subject.range,
              std::string("Controls: 6 control texts, letters shuffled, seed 11"),
              "mid-p = " + PText(tally.MidP())})
            QVERIFY2(drawing.contains(QByteArray::fromStdString(part)), part.c_str());
        QVERIFY(!QFile::exists(base + ".svg.png"));
        QVERIFY(fixture->messages.isEmpty());

        // A folder where the file should be: refused, and the folder stays.
        QVERIFY(QDir(dir.path()).mkdir("taken.png"));
        dialog->chooseChartFile = [&] {
            return std::make_pair(dir.filePath("taken.png"), PictureFormat::kPng);
        };
        QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY(fixture->messages.front().startsWith("Could not save the chart to "));
        QVERIFY(QFileInfo(dir.filePath("taken.png")).isDir());

        // Closing the dialog deletes it.
        QPointer<SignificanceDlg> guard(dialog);
        dialog->close();
        QTRY_VERIFY(!guard);
    }

    // Cancel ends a long test without an answer; closing the dialog, or the search window,
    // while a test runs cancels it and waits for its worker.
    void cancelAndClosingEndTheTest() {
        CSearchELSView* view = SearchedWindow();
        QVERIFY(view);
        SignificanceDlg* dialog = StartTest(view, ClickSignificance(view), "1000000", 1, "7");
        QVERIFY(dialog && dialog->Running());
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        QVERIFY(WaitForEnd(dialog));
        QVERIFY(!dialog->Answer());
        QCOMPARE(dialog->ProgressLabel()->text(), QString("The test was cancelled."));
        QVERIFY(!dialog->SaveButton()->isEnabled());
        QVERIFY(dialog->ProgressBar()->value() < 1000000);
        delete dialog;

        QPointer<SignificanceDlg> running =
            StartTest(view, ClickSignificance(view), "1000000", 2, "8");
        QVERIFY(running && running->Running());
        running->close();
        QTRY_VERIFY(!running);

        running = StartTest(view, ClickSignificance(view), "1000000", 0, "9");
        QVERIFY(running && running->Running());
        QTest::qWait(300);
        QPointer<CSearchELSView> window(view);
        view->Frame().close();
        QTRY_VERIFY(!window);
        QVERIFY(!running);
        QVERIFY(fixture->messages.isEmpty());
    }

    // The imported-text window: no verses to shuffle, and the test runs over the text through
    // its own letters.
    void importedTextOffersNoVersesAndRunsOverItsLetters() {
        std::string source;
        std::uint32_t seed = 99;
        for (int i = 0; i < 1200; ++i) {
            seed = seed * 1103515245u + 12345u;
            source.push_back("abcdefghijklmnoprstuw"[(seed >> 16) % 21]);
            source += (i + 1) % 40 == 0 ? "\n" : (i + 1) % 5 == 0 ? " " : "";
        }
        const ImportedText text =
            test::ImportText(app->files->ImportsFolder(), "Letters", source, EnglishLanguage());
        QVERIFY(!text.baseName.empty());
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&answer] {
            auto* choose = qobject_cast<CSelectImportedFileDlg*>(QApplication::activeModalWidget());
            if (!choose)
                return;
            answer.stop();
            choose->List()->SelectRow(0);
            QTest::mouseClick(choose->OkButton(), Qt::LeftButton);
        });
        answer.start();
        app->MainFrame()->RunCommand(ID_SEARCH_IMPORTED_ELS);
        QMdiSubWindow* active = app->MainFrame()->Workspace()->activeSubWindow();
        auto* view = active ? qobject_cast<CSearchELSImpView*>(active->widget()) : nullptr;
        QVERIFY(view);
        // Words in the text's own characters, as its field gives them.
        view->WordList()->AddWord(std::string("abc"));
        view->WordList()->AddWord(std::string("de"));
        QVERIFY(SearchToTheEnd(view));
        QVERIFY(view->ResultList()->RowCount() > 0);
        SignificanceSetupDlg* setup = ClickSignificance(view);
        QVERIFY(setup);
        QCOMPARE(setup->KindBox()->count(), 2);
        SignificanceDlg* dialog = StartTest(view, setup, "4", 1, "3");
        QVERIFY(dialog);
        QVERIFY(WaitForEnd(dialog));
        QVERIFY2(dialog->Answer(), qPrintable(fixture->messages.join('\n')));
        SignificanceQuery query = *view->ListedSearch();
        QCOMPARE(query.params.translate, 1);
        query.controls = 4;
        query.kind = ControlKind::kWords;
        query.seed = 3;
        const SignificanceResult expected = RunSignificance(query);
        QVERIFY(expected.real);
        QVERIFY(dialog->Answer()->real == expected.real);
        QVERIFY(dialog->Answer()->bests == expected.bests);
    }
};

QTEST_MAIN(SignificanceDialogTest)
#include "significance_dialog_test.moc"
