// The ELS search window on the real corpus: words added by Enter and by "Add", its messages, a
// search that lists what the engine finds, sorting, cancel, close during a search, two windows
// at once, and the File menu.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/settings.h"
#include "gui/els/search_els_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/search_animation.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include "base/log_font.h"
#include "corpus/text_index.h"
#include "els/result_row.h"
#include "els/saved_words.h"
#include "els/search_setup.h"
#include "els/word_search.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

const std::string kTorah = "\xFA\xE5\xF8\xE4"; // reading order
const std::string kMoses = "\xEE\xF9\xE4";
constexpr int kSearchTimeoutMs = 120000;

// Collects what an engine reports, without a window.
class Collector : public SearchClient {
public:
    // Results are appended in callback order, so index i is the arrival position that EngineRows
    // hands to FormatElsResultRow.
    void OnResult(const ElsResult& result) override { results.push_back(result); }
    void OnWordsScanned() override {}
    void OnSearchDone(int) override {}
    std::vector<ElsResult> results;
};

// The rows the engine itself gives for these words and options.
std::vector<ElsResultRow> EngineRows(const ProgramFiles& files, SearchOptions options,
                                     std::vector<SearchWord> words) {
    // Builds its own index and engine, apart from any window, so its rows are the reference a
    // window's list must equal. Any step that fails returns an empty vector, which the callers
    // then reject through a size check or QVERIFY(!expected.empty()).
    VerseIndex index;
    if (!index.Open(files.TanachIdx()))
        return {};
    Collector collector;
    CWordSearch engine;
    engine.SetClient(&collector);
    // The parameters are sized by words.size() before any word is added, so the count given here
    // must match the AddWord loop below.
    if (!engine.SetSearchParam(files.TanachDat(), SearchParamsFor(options, words.size(), &index)))
        return {};
    for (SearchWord& word : words)
        engine.AddWord(word);
    // Run starts the search and Wait blocks until it ends; only after both succeed is
    // collector.results complete.
    if (!engine.Run() || !engine.Wait())
        return {};
    std::vector<ElsResultRow> rows;
    for (size_t i = 0; i < collector.results.size(); ++i)
        rows.push_back(FormatElsResultRow(collector.results[i], static_cast<int>(i)));
    return rows;
}

// The order Location, Proximity, Line, Skips matches list columns 0 to 3 as ListCells reads them.
QStringList Cells(const ElsResultRow& row) {
    return {QString::fromStdString(row.location), QString::fromStdString(row.proximity),
            QString::fromStdString(row.line), QString::fromStdString(row.skips)};
}

// Reads as many cells as the list has columns, so it equals Cells only while the list shows
// exactly those four.
QStringList ListCells(const ReportList& list, int row) {
    QStringList cells;
    for (int c = 0; c < list.ColumnCount(); ++c)
        cells << list.Cell(row, c);
    return cells;
}

} // namespace

class SearchElsViewTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // Created in init and reset in cleanup, so each test gets a fresh fixture and a freshly
    // started app.
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // Runs the menu command and takes the widget of the active MDI sub-window. It returns null
    // when no sub-window is active or its widget is not a CSearchELSView, so every caller QVERIFYs
    // the result.
    CSearchELSView* OpenWindow() {
        app->MainFrame()->RunCommand(ID_SEARCH_ELS);
        QMdiSubWindow* active = app->MainFrame()->Workspace()->activeSubWindow();
        return active ? qobject_cast<CSearchELSView*>(active->widget()) : nullptr;
    }

    // Looks up the range named "genesis" and dereferences the found index without checking it. A
    // QVERIFY failure inside this void helper returns only from the helper, so the calling test is
    // marked failed but keeps running.
    void UseGenesis(CSearchELSView* view) {
        const auto& ranges = app->files->Tables().corpusRanges;
        QVERIFY(SelectRange(view->Options(), *RangeIndexOfName("genesis", ranges), ranges));
    }

    // Starts the search and waits until the window has listed its end.
    bool SearchToTheEnd(CSearchELSView* view) {
        // The spy exists before BeginSearch so a finish signal emitted early is not missed. If
        // BeginSearch leaves the phase idle, as it does with no words, false comes back at once
        // without waiting.
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        view->BeginSearch();
        // kSearchTimeoutMs bounds every wait on a search over the real corpus, so a stuck search
        // fails the test instead of hanging it.
        return view->Phase() != ElsSearchPhase::kIdle && finished.wait(kSearchTimeoutMs);
    }

private slots:
    void init() {
        // Settings are reset before the fixture starts the app. Without a corpus the test is
        // skipped rather than failed.
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        app = fixture->Start();
        QVERIFY(app);
    }
    void cleanup() {
        // ExitInstance runs only for a started app. A test that already reset app, as
        // twoWindowsSearchAtOnceAndOneClosesMidway does, skips it here.
        if (app)
            app->ExitInstance();
        app.reset();
        fixture.reset();
    }

    // Each row names how the word is entered, the bytes drawn in the field, and whether the list
    // should take it. Only the two-byte words are accepted.
    void addsByEnterAndByAddButtonOnlyWordsOfTwoLetters_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QByteArray>("drawn");
        QTest::addColumn<bool>("added");
        QTest::newRow("Enter, two letters") << true << QByteArray("\xE1\xE0") << true;
        QTest::newRow("Add, two letters") << false << QByteArray("\xE1\xE0") << true;
        QTest::newRow("Enter, one letter") << true << QByteArray("\xE0") << false;
        QTest::newRow("Add, one letter") << false << QByteArray("\xE0") << false;
    }
    void addsByEnterAndByAddButtonOnlyWordsOfTwoLetters() {
        QFETCH(bool, byEnter);
        QFETCH(QByteArray, drawn);
        QFETCH(bool, added);
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        view->Input()->SetText(drawn.toStdString());
        if (byEnter) {
            view->Input()->setFocus();
            QTest::keyClick(view->Input(), Qt::Key_Return);
        } else {
            QTest::mouseClick(view->AddButton(), Qt::LeftButton);
        }
        // An accepted word leaves the field empty and raises no message. The two bytes entered as
        // E1 E0 come back from the list as E0 E1, reversed.
        if (added) {
            QCOMPARE(view->WordList()->Count(), 1);
            // The field shows drawing order; the list keeps reading order.
            QCOMPARE(view->WordList()->WordAt(0).word, std::string("\xE0\xE1"));
            QCOMPARE(view->Input()->Text(), std::string());
            QVERIFY(fixture->messages.isEmpty());
        } else {
            QCOMPARE(view->WordList()->Count(), 0);
            QCOMPARE(view->Input()->Text(), drawn.toStdString());
            QCOMPARE(fixture->messages, QStringList{"Word must consist of at least 2 characters"});
        }
    }

    void beginWithoutWordsOnlySaysSo() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        // With an empty word list, BeginSearch only posts the message. The phase stays idle and
        // Begin stays enabled.
        view->BeginSearch();
        QCOMPARE(fixture->messages, QStringList{"No words entered for search"});
        QCOMPARE(view->Phase(), ElsSearchPhase::kIdle);
        QCOMPARE(view->StatusText(), QString("No Search"));
        QVERIFY(view->BeginButton()->isEnabled());
    }

    // Two words over Genesis: the rows the engine gives, in arrival order; each column sorts
    // ascending (Location back to arrival order); export only when idle with rows.
    void searchListsTheEngineRowsAndSortsByEachColumn() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        UseGenesis(view);
        view->WordList()->AddWord(kTorah);
        view->WordList()->AddWord(kMoses);
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS)); // nothing listed
        // The spy is set up before BeginSearch for the same reason as in SearchToTheEnd.
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        view->BeginSearch();
        // The status, animation and button states change inside BeginSearch itself, so they can be
        // checked before any event loop runs.
        QCOMPARE(view->StatusText(), QString("Scanning Word"));
        QVERIFY(view->Animation()->IsPlaying());
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS)); // searching
        QVERIFY(!view->BeginButton()->isEnabled());
        QVERIFY(finished.wait(kSearchTimeoutMs));
        // The signal's first argument is the search outcome; with both words found it is
        // kSearchHasResults.
        QCOMPARE(finished.takeFirst().at(0).toInt(), int(kSearchHasResults));
        QCOMPARE(view->StatusText(), QString("Search Done"));
        QVERIFY(!view->Animation()->IsPlaying());
        // Stopping the animation also rewinds it to its first frame.
        QCOMPARE(view->Animation()->CurrentFrame(), 0);
        QVERIFY(view->BeginButton()->isEnabled());
        QVERIFY(!view->CancelButton()->isEnabled());
        QVERIFY(fixture->messages.isEmpty());

        // The reference uses the same options and words the window searched with, read after the
        // search ends.
        const std::vector<ElsResultRow> expected =
            EngineRows(*app->files, view->Options(), view->WordList()->Words());
        ReportList* list = view->ResultList();
        QVERIFY(!expected.empty());
        // Before any sort, the list is in arrival order, so row r must equal the engine's row r.
        QCOMPARE(list->RowCount(), int(expected.size()));
        for (int r = 0; r < list->RowCount(); ++r)
            QCOMPARE(ListCells(*list, r), Cells(expected[static_cast<size_t>(r)]));
        // The window counts them, and its bar is full.
        QCOMPARE(view->CountLabel()->text(), test::ResultsText(expected.size()));
        QCOMPARE(view->ProgressBar()->Pos(), 100);
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));

        // Each column sorts one way, and the other way on a second click, with the header's
        // arrow showing which; Location goes by the place in the text.
        for (int column : {3, 1, 2, 0})
            for (bool descending : {false, true}) {
                // Each column's first click sorts ascending and the second descending, even right
                // after another column was left descending. The order 3, 1, 2, 0 ends on Location
                // clicked twice, which leaves the list descending by place for the check below.
                view->SortByColumn(column);
                QCOMPARE(view->Order().descending, descending);
                QCOMPARE(list->header()->sortIndicatorSection(), column);
                QCOMPARE(list->header()->sortIndicatorOrder(),
                         descending ? Qt::DescendingOrder : Qt::AscendingOrder);
                std::vector<ElsResultRow> sorted = expected;
                // Sorting a copy with the same function gives the expected order for this column
                // and direction.
                SortElsResultRows(sorted, column, descending);
                for (int r = 0; r < list->RowCount(); ++r)
                    QCOMPARE(ListCells(*list, r), Cells(sorted[static_cast<size_t>(r)]));
            }
        // RowData holds each row's arrival index, so expected[RowData(r)] gives that row's
        // sort.position. A descending Location sort means these positions never increase down the
        // list.
        for (int r = 1; r < list->RowCount(); ++r) // the last sort: latest place first
            QVERIFY(expected[static_cast<size_t>(list->RowData(r - 1).toInt())].sort.position >=
                    expected[static_cast<size_t>(list->RowData(r).toInt())].sort.position);

        // A double click opens the row's code matrix as a further window on this document.
        view->SortByColumn(1);
        // Counts the sub-windows before opening. QTRY_COMPARE then retries until the new matrix
        // window appears.
        const int shown = app->MainFrame()->Workspace()->subWindowList().size();
        view->OpenResult(0);
        QTRY_COMPARE(app->MainFrame()->Workspace()->subWindowList().size(), shown + 1);
        auto* matrix = qobject_cast<CChildFrame*>(app->MainFrame()->Workspace()->activeSubWindow());
        QVERIFY(matrix && matrix != &view->Frame());
        QCOMPARE(matrix->MenuId(), 200);
        // The matrix window shares the search window's document rather than opening a new one.
        QCOMPARE(matrix->Document(), view->Frame().Document());
    }

    // One word: "Skips" is one signed number, and column 3 sorts by it.
    void oneWordSearchSortsBySignedSkip() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        UseGenesis(view);
        // The word's own skip range of 1 to 40 is set right after this option is cleared.
        view->Options().minSkipChoice = 0;
        SearchWord word;
        word.word = kMoses;
        word.firstSkip = 1;
        word.lastSkip = 40;
        view->WordList()->AddWord(word);
        QVERIFY(SearchToTheEnd(view));
        ReportList* list = view->ResultList();
        // More than ten rows make the ascending check on signed skips meaningful.
        QVERIFY(list->RowCount() > 10);
        // One click sorts ascending, so the negative skips come first.
        view->SortByColumn(3);
        bool ok = false;
        // toInt with ok proves the Skips cell holds a single integer, not a list of skips.
        int previous = list->Cell(0, 3).toInt(&ok);
        QVERIFY(ok);
        QVERIFY2(previous < 0, "backward occurrences come first");
        for (int r = 1; r < list->RowCount(); ++r) {
            const int skip = list->Cell(r, 3).toInt(&ok);
            QVERIFY2(ok && skip >= previous, qPrintable(list->Cell(r, 3)));
            previous = skip;
        }
    }

    void cancelWhileCombiningKeepsTheRowsListed() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        // Short words over the Torah: many combinations to examine.
        for (const char* w : {"\xE0\xEC", "\xE9\xE4", "\xEB\xE9", "\xEC\xE0"}) {
            SearchWord word;
            word.word = w;
            // A skip range up to 2000 for four two-byte words gives many combinations, leaving
            // time to cancel after the scanning phase.
            word.lastSkip = 2000;
            view->WordList()->AddWord(word);
        }
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        view->BeginSearch();
        // Waits for scanning to end. If the search is already idle, there is nothing left to
        // cancel, so the test skips.
        QTRY_VERIFY_WITH_TIMEOUT(view->Phase() != ElsSearchPhase::kScanningWords, kSearchTimeoutMs);
        if (view->Phase() == ElsSearchPhase::kIdle)
            QSKIP("the combinations ended before they could be cancelled");
        // Waits for at least one listed row, or for the end, before cancelling.
        QTRY_VERIFY_WITH_TIMEOUT(view->ResultList()->RowCount() > 0 ||
                                     view->Phase() == ElsSearchPhase::kIdle,
                                 kSearchTimeoutMs);
        // CancelSearch disables Cancel at once, but the finish signal still comes later from the
        // search itself.
        view->CancelSearch();
        QVERIFY(!view->CancelButton()->isEnabled());
        const int listed = view->ResultList()->RowCount();
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(view->StatusText(), QString("Search Done"));
        // Rows may still arrive between the cancel and the finish, hence >= rather than equality.
        // The list must still match the window's Results.
        QVERIFY(view->ResultList()->RowCount() >= listed);
        QCOMPARE(view->ResultList()->RowCount(), int(view->Results().size()));
        QVERIFY(fixture->messages.isEmpty());
    }

    // A word past the limit of matches: the rows its first matches make stay listed, the
    // count names the word, and a message says what to change.
    void aWordPastTheLimitListsWhatItFoundAndSaysSo() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        UseGenesis(view);
        view->Options().minSkipChoice = 0;
        SearchWord word;
        // The outcome code is kSearchLimitExceeded, not kSearchHasResults.
        word.word = "\xE0\xE0"; // aleph aleph: hundreds at every skip
        word.firstSkip = 1;
        word.lastSkip = 400;
        view->WordList()->AddWord(word);
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        view->BeginSearch();
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(finished.takeFirst().at(0).toInt(), int(kSearchLimitExceeded));
        const std::vector<ElsResultRow> expected =
            EngineRows(*app->files, view->Options(), view->WordList()->Words());
        // The engine stops at exactly 65535 rows for this word, the number the message below also
        // gives.
        QCOMPARE(expected.size(), size_t(65535));
        ReportList* list = view->ResultList();
        QCOMPARE(list->RowCount(), int(expected.size()));
        // Checks the first, the 1000th and the last rows only, rather than all 65535.
        for (int r : {0, 1000, list->RowCount() - 1})
            QCOMPARE(ListCells(*list, r), Cells(expected[static_cast<size_t>(r)]));
        const QString aleph2 = QString::fromUtf8("\u05D0\u05D0");
        // The count label appends the word that hit the limit, while the bar still reads 100 and
        // export stays enabled.
        QCOMPARE(view->CountLabel()->text(),
                 test::ResultsText(expected.size()) + ", limit reached for " + aleph2);
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY2(fixture->messages[0].contains("65,535 matches in one direction for " + aleph2 +
                                               " (forwards)") &&
                     fixture->messages[0].contains("smaller skip range"),
                 qPrintable(fixture->messages[0]));
        QCOMPARE(view->ProgressBar()->Pos(), 100);
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));
    }

    // Closing waits for the worker; the other window's search runs on and lists its rows.
    void twoWindowsSearchAtOnceAndOneClosesMidway() {
        CSearchELSView* first = OpenWindow();
        CSearchELSView* second = OpenWindow();
        QVERIFY(first && second && first != second);
        for (CSearchELSView* view : {first, second}) {
            UseGenesis(view);
            view->WordList()->AddWord(kTorah);
            view->WordList()->AddWord(kMoses);
        }
        // Only the second window's finish is awaited; the first is closed mid-search.
        QSignalSpy secondDone(second, &CSearchELSView::searchFinished);
        first->BeginSearch();
        second->BeginSearch();
        QVERIFY(first->Phase() != ElsSearchPhase::kIdle);
        QVERIFY(second->Phase() != ElsSearchPhase::kIdle);

        // The QPointer becomes null once the view is deleted. QTRY_VERIFY waits for that, and per
        // the test's comment the closing waits for the first worker.
        QPointer<CSearchELSView> closing(first);
        first->Frame().close();
        QTRY_VERIFY(closing.isNull());
        // The second search still runs to its end and lists exactly the engine's rows.
        QVERIFY(secondDone.wait(kSearchTimeoutMs));
        const std::vector<ElsResultRow> expected =
            EngineRows(*app->files, second->Options(), second->WordList()->Words());
        QCOMPARE(second->ResultList()->RowCount(), int(expected.size()));
        QVERIFY(fixture->messages.isEmpty());

        // The program ends with a search running: it is stopped, and the minimum skips the
        // searches learned are written once the windows are gone.
        const QString cache = fixture->Home() + "/ELS.dat";
        // ELS.dat in the fixture's home must not exist yet, so its appearance below comes from
        // this exit.
        QVERIFY(!QFile::exists(cache));
        SearchWord rare; // first found far above the prescan's skips: a record to learn
        rare.word = "\xE6\xE8\xF7\xF6";
        rare.lastSkip = 300;
        // Clears the two words so that only the rare word is searched to its end.
        second->WordList()->Clear();
        second->WordList()->AddWord(rare);
        QVERIFY(SearchToTheEnd(second));
        // A second search is started and left running so that ExitInstance meets an active search.
        second->WordList()->AddWord(kTorah);
        second->BeginSearch();
        QVERIFY(second->Phase() != ElsSearchPhase::kIdle);
        app->ExitInstance();
        // app is reset here, so cleanup does not call ExitInstance a second time.
        app.reset();
        QVERIFY(QFile::exists(cache));
        QVERIFY(QFile(cache).size() > 0);
    }

    void savedWordsLoadBackAndTheReportIsWritten() {
        CSearchELSView* view = OpenWindow();
        QVERIFY(view);
        // Save needs words in the list, while Load is available with an empty list.
        QVERIFY(!view->IsCommandEnabled(ID_SAVE_SEARCH_WORDS));
        QVERIFY(view->IsCommandEnabled(ID_LOAD_SEARCH_WORDS));
        UseGenesis(view);
        SearchWord torah;
        torah.word = kTorah;
        torah.lastSkip = 500;
        torah.colour = 0x00FF00;
        view->WordList()->AddWord(torah);
        view->WordList()->AddWord(kMoses);
        const QString chosen = fixture->Home() + "/words.txt";
        // chooseFile replaces the file dialog. Although a .txt name is chosen, the words are
        // written to words.sav in the same folder.
        view->chooseFile = [&](bool) { return chosen; };
        view->OnCommand(ID_SAVE_SEARCH_WORDS);
        QVERIFY(QFile::exists(fixture->Home() + "/words.sav"));

        CSearchELSView* other = OpenWindow();
        QVERIFY(other);
        // cyclic is set before loading and is still 1 afterwards, so loading keeps this option
        // while rangeStart comes from the file.
        other->Options().cyclic = 1;
        other->chooseFile = [&](bool) { return fixture->Home() + "/words.sav"; };
        other->OnCommand(ID_LOAD_SEARCH_WORDS);
        QVERIFY(fixture->messages.isEmpty());
        QCOMPARE(other->WordList()->Words(), view->WordList()->Words());
        QCOMPARE(other->Options().rangeStart, view->Options().rangeStart);
        QCOMPARE(other->Options().cyclic, 1);

        // A file of another kind changes nothing.
        QFile bad(fixture->Home() + "/bad.sav");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Four bytes the loader does not accept as a saved-words file.
        bad.write(QByteArray("\x02\x00\x00\x00", 4));
        bad.close();
        other->chooseFile = [&](bool) { return fixture->Home() + "/bad.sav"; };
        other->OnCommand(ID_LOAD_SEARCH_WORDS);
        QCOMPARE(fixture->messages, QStringList{"Unknown file format"});
        // The failed load leaves the two words already in the list.
        QCOMPARE(other->WordList()->Count(), 2);
        // Cleared so the message counts below start from zero.
        fixture->messages.clear();

        QVERIFY(SearchToTheEnd(view));
        QList<QUrl> opened;
        // The hook records the URL instead of opening it, and returns false.
        view->openReport = [&](const QUrl& url) {
            opened << url;
            return false;
        };
        // Export writes data.rtf into the Documents folder, tries to open it, and posts one
        // message naming the path.
        view->OnCommand(ID_EXPORT_RESULTS);
        const QString report = fixture->Documents() + "/data.rtf";
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(report)});
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY(fixture->messages.first().contains(report));
        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray rtf = written.readAll();
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains(view->ResultList()->Cell(0, 0).toLatin1()));

        // "Save Results As...": the rows in the list's order as CSV, JSON and an HTML page,
        // and a clear message for a name of no known format or a folder that is not there.
        QVERIFY(view->IsCommandEnabled(ID_SAVE_RESULTS_AS));
        view->SortByColumn(1);
        ReportList* list = view->ResultList();
        QTemporaryDir dir;
        QString path;
        // The save dialog is replaced by a hook that returns whatever path the saved lambda sets
        // last.
        view->chooseResultsFile = [&path] { return path; };
        // Sets the path, runs the command, and returns the file's bytes, or an empty array when
        // nothing was written.
        const auto saved = [&](const QString& name) {
            path = dir.filePath(name);
            view->OnCommand(ID_SAVE_RESULTS_AS);
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QList<QByteArray> csv = saved("rows.csv").split('\n');
        // Lines end in CRLF, so splitting on '\n' leaves a trailing '\r' on each line and an empty
        // piece after the last newline. That makes the row count plus 2.
        QCOMPARE(csv.size(), list->RowCount() + 2); // the heading, the rows, the end
        QCOMPARE(csv[0], QByteArray("Location,Proximity,Line,Skips\r"));
        QVERIFY(csv[1].contains(list->Cell(0, 1).toLatin1()));
        const QJsonDocument json = QJsonDocument::fromJson(saved("rows.json"));
        QVERIFY(json.isArray());
        QCOMPARE(json.array().size(), list->RowCount());
        const QByteArray html = saved("rows.html");
        QVERIFY(html.contains("<table>"));
        // One <tr> for the heading row plus one per listed row.
        QCOMPARE(html.count("<tr>"), list->RowCount() + 1);
        QVERIFY(html.contains("<p>Range: Genesis</p>"));
        // The last results file saved so far is the HTML one, since the RTF is saved next.
        QCOMPARE(LoadLastResultsFile(), dir.filePath("rows.html"));
        // The RTF report says what was searched and how many rows it holds.
        const QByteArray savedReport = saved("rows.rtf");
        QVERIFY(savedReport.contains("Range: Genesis"));
        QVERIFY(savedReport.contains("Results: " + QByteArray::number(list->RowCount())));
        // Successful saves post no message; the one message is the export's.
        QVERIFY(fixture->messages.size() == 1); // only the report's message so far
        // A .txt name writes nothing and posts a message naming the known formats.
        QVERIFY(saved("rows.txt").isEmpty());
        QVERIFY(fixture->messages.last().startsWith("Results are saved as CSV, JSON, HTML or RTF"));
        // A missing folder writes nothing and posts a message saying the save failed.
        QVERIFY(saved("no such folder/rows.csv").isEmpty());
        QVERIFY(fixture->messages.last().startsWith("The results were not saved."));
    }
};

QTEST_MAIN(SearchElsViewTest)
#include "search_els_view_test.moc"
