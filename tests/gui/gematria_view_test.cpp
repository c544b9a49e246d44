// The gematria window over the real text: the value of the typed word and its row of seven
// values, a search that lists exactly what the engine finds, sorting, the button states of a
// search, the report, the window's least size, and closing the window while a search runs.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/settings.h"
#include "gui/book/book_viewer.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/gematria/gematria_view.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "base/count_text.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "files/program_files.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_search.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

// Lets GematriaUnit be a column type of the QTest data tables used by the search and double-click
// tests.
Q_DECLARE_METATYPE(tavlon::GematriaUnit)

namespace {

// The input takes the word reversed (see the SetText calls), and its LogicalText gives it back in
// this order.
const std::string kYhwhReading = "\xE9\xE4\xE5\xE4"; // yod he vav he

// Every find of the engine itself for the same search, in its order.
class Collector : public GematriaSearchClient {
public:
    // Keeps each find as the engine reports it, plus its raw text, so the view's rows can be
    // matched one for one and in order.
    void OnFound(std::uint32_t position, const std::string& text, GematriaUnit unit) override {
        finds.push_back(MakeGematriaFind(position, text, unit));
        drawn.push_back(text);
    }
    // The finish code is not needed, because the test waits on the engine itself.
    void OnDone(int) override {}
    std::vector<GematriaFind> finds;
    std::vector<std::string> drawn;
};

} // namespace

// One application serves all slots; each test opens its own gematria window and checks it against
// the engine or the corpus index.
class GematriaViewTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // Lives for the whole run and provides the corpus, the documents folder and the captured
    // messages checked below.
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // A window of its own, as the template makes it.
    std::unique_ptr<CChildFrame> OpenWindow(CGematriaView*& view) {
        // Template id 131 and no parent; the frame holds the view as its widget and destroys it
        // along with itself, as the last test checks.
        auto frame = std::make_unique<CChildFrame>(131, nullptr, &app->Context());
        view = new CGematriaView(*frame);
        frame->setWidget(view);
        return frame;
    }

    // Returns the code of searchFinished, or -1 after 20 s without it; the spy exists before the
    // Searching check so a search that ends in between is still caught, and if none runs and none
    // was caught the result is -1.
    static int Finish(CGematriaView* view) {
        QSignalSpy done(view, &CGematriaView::searchFinished);
        if (view->Searching() && !done.wait(20000))
            return -1;
        // front().front() is the first argument of the first emission.
        return done.isEmpty() ? -1 : done.front().front().toInt();
    }

private slots:
    // Skips every test when there is no corpus, before any application starts.
    void initTestCase() {
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
    }
    // Ends the application before the fixture, which stays alive as a member until the test object
    // goes.
    void cleanupTestCase() { app.reset(); }

    // By display index: the buttons are not in the order of the calculator's numbers.
    void typedWordShowsItsValueByEachMethod_data() {
        QTest::addColumn<int>("displayIndex");
        QTest::addColumn<int>("value");
        // With yod 10, he 5, vav 6, he 5: Absolute is 10+5+6+5 = 26; Reduced takes yod as 1, so
        // 1+5+6+5 = 17; Integral Reduced sums its digits, 1+7 = 8; Ordinal equals Absolute because
        // all four letters are among the first ten; Squared is 100+25+36+25 = 186.
        QTest::newRow("Absolute") << 0 << 26;
        QTest::newRow("Reduced") << 1 << 17;
        QTest::newRow("Integral Reduced") << 2 << 8;
        QTest::newRow("Ordinal") << 3 << 26;
        QTest::newRow("Squared") << 4 << 186;
        QTest::newRow("Atbash") << 5 << 300;
    }
    void typedWordShowsItsValueByEachMethod() {
        QFETCH(int, displayIndex);
        QFETCH(int, value);
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        view->SelectMethod(displayIndex);
        // SetText takes the word in drawing order, so the reading-order constant is reversed
        // first.
        view->Input()->SetText(ReverseString(kYhwhReading));
        // QTRY polls, which allows the value to update after SetText returns.
        QTRY_COMPARE(view->Value(), value);
    }

    // Every key typed refreshes the seven values; the search's method stays the chosen one, and a
    // row of the table chooses its method as its button does.
    void theSevenValuesFollowTheTypedWord() {
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        frame->show();
        // Shown and exposed so the key clicks and the table click reach real widgets.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTableWidget* table = view->ValueTable();
        QCOMPARE(table->rowCount(), kGematriaMethodCount);
        // Reads column 1 of each of the seven rows as numbers.
        auto shownRow = [table] {
            std::array<int, kGematriaMethodCount> row{};
            for (int i = 0; i < kGematriaMethodCount; ++i)
                row[size_t(i)] = table->item(i, 1)->text().toInt();
            return row;
        };
        // Column 0 names each row with its button's name, in display order.
        for (int i = 0; i < kGematriaMethodCount; ++i) {
            const std::string_view name = GematriaButtonName(i);
            QCOMPARE(table->item(i, 0)->text(),
                     QString::fromLatin1(name.data(), qsizetype(name.size())));
        }
        view->SelectMethod(3); // Ordinal
        view->Input()->setFocus();
        // Keys of the Hebrew layout: h yud, v he, u vav.
        for (const char key : std::string("hvuv")) {
            // Checked after each key: the row must match the value row of the text typed so far,
            // and the single value must use the chosen method.
            QTest::keyClick(view->Input(), key);
            QTRY_COMPARE(shownRow(), GematriaValueRow(view->Input()->Text()));
            QCOMPARE(view->Value(),
                     GematriaValue(view->Input()->Text(), GematriaMethodOfDisplay(3)));
        }
        QCOMPARE(view->Input()->LogicalText(), kYhwhReading);
        QCOMPARE(shownRow(), (std::array<int, kGematriaMethodCount>{26, 17, 8, 26, 186, 300, 104}));
        QCOMPARE(view->MethodIndex(), 3);
        // The table's current row follows the method chosen through SelectMethod.
        QCOMPARE(table->currentRow(), 3);
        // Hebrew letters as tall as the capitals of the text beside them, field and list.
        const QString he = HebrewReadingText("\xE4");
        const qreal capitals = QFontMetricsF(view->ValueField()->font()).capHeight();
        // Half a pixel of slack absorbs rounding between the two font metrics.
        QVERIFY(QFontMetricsF(view->Input()->font()).tightBoundingRect(he).height() + 0.5 >=
                capitals);
        QVERIFY(QFontMetricsF(view->ResultList()->ColumnFont(1)).tightBoundingRect(he).height() +
                    0.5 >=
                QFontMetricsF(view->ResultList()->ColumnFont(0)).capHeight());

        // A click on row 4's value cell chooses Squared, which gives 186 for the same word.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(4, 1)).center());
        QCOMPARE(view->MethodIndex(), 4);
        QCOMPARE(view->Value(), 186);
        // Deleting the word empties the row as well.
        QTest::keyClick(view->Input(), Qt::Key_Backspace);
        QTRY_COMPARE(shownRow(), GematriaValueRow(view->Input()->Text()));
        // A typed value replaces the word, and with it the row.
        view->ValueField()->setFocus();
        QTest::keyClicks(view->ValueField(), "5");
        // A value typed in the value field empties the word, so every method gives 0.
        QCOMPARE(shownRow(), (std::array<int, kGematriaMethodCount>{}));
    }

    // The window opens at its least size, with every value of the table in view.
    void theWindowOpensAtItsLeastSize() {
        // Opened through the command, as a user opens it, so the application gives the window its
        // size rather than OpenWindow.
        QMdiArea* workspace = app->MainFrame()->Workspace();
        app->MainFrame()->show();
        app->MainFrame()->RunCommand(ID_GEMATRIA);
        QMdiSubWindow* window = workspace->activeSubWindow();
        QVERIFY(window);
        auto* view = qobject_cast<CGematriaView*>(window->widget());
        QVERIFY(view);
        // QTRY, since the window reaches its final size after the command returns.
        QTRY_COMPARE(window->minimumSize(), window->size());
        const QSize opened = window->size();
        // A resize 100 pixels smaller each way is refused by the minimum size.
        window->resize(opened.width() - 100, opened.height() - 100);
        QCOMPARE(window->size(), opened);
        QTableWidget* table = view->ValueTable();
        const QRect last = table->visualItemRect(table->item(kGematriaMethodCount - 1, 1));
        // The last method's value cell lies inside the viewport, so it can be read without
        // scrolling.
        QVERIFY(table->viewport()->rect().contains(last));
        delete window;
    }

    void aTypedValueEmptiesTheWordAndAnotherMethodThenGivesZero() {
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        view->Input()->SetText(ReverseString(kYhwhReading));
        QTRY_COMPARE(view->Value(), 26);
        view->ValueField()->setFocus();
        // selectAll makes the typed 72 replace the shown 26 instead of being added to it.
        view->ValueField()->selectAll();
        QTest::keyClicks(view->ValueField(), "72");
        QCOMPARE(view->Value(), 72);
        QVERIFY(view->Input()->Text().empty());
        view->SelectMethod(1);
        // With the word emptied, another method has nothing to evaluate and gives 0.
        QCOMPARE(view->Value(), 0);
    }

    void searchListsTheEnginesFinds_data() {
        QTest::addColumn<int>("displayIndex");
        QTest::addColumn<GematriaUnit>("unit");
        QTest::addColumn<int>("value");
        QTest::newRow("words, Absolute 26") << 0 << GematriaUnit::kWords << 26;
        QTest::newRow("words, Squared 186") << 4 << GematriaUnit::kWords << 186;
        QTest::newRow("verses, Absolute 2701") << 0 << GematriaUnit::kVerses << 2701;
    }
    void searchListsTheEnginesFinds() {
        QFETCH(int, displayIndex);
        QFETCH(GematriaUnit, unit);
        QFETCH(int, value);

        // The reference list comes from the engine run directly on the same data file and waited
        // on to its end.
        Collector expected;
        CGematriaSearch engine(app->files->TanachDat());
        engine.SetClient(&expected);
        QVERIFY(engine.Run(value, GematriaMethodOfDisplay(displayIndex), unit));
        QVERIFY(engine.Wait());
        QVERIFY(!expected.finds.empty());

        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        view->SelectMethod(displayIndex);
        view->SelectUnit(unit);
        view->ValueField()->setText(QString::number(value));
        // The same method, unit and value go through the view's controls, then the view runs its
        // own search.
        view->BeginSearch();
        QCOMPARE(Finish(view), int(kGematriaHasFinds));

        VerseIndex index;
        QVERIFY(index.Open(app->files->TanachIdx()));
        ReportList* list = view->ResultList();
        // The list and the count label give the same count, and the progress bar reads full at the
        // end.
        QCOMPARE(list->RowCount(), int(expected.finds.size()));
        QCOMPARE(view->CountLabel()->text(), test::ResultsText(expected.finds.size()));
        QCOMPARE(view->ProgressBar()->Pos(), 100);
        for (int row = 0; row < list->RowCount(); ++row) {
            const GematriaFind& find = expected.finds[size_t(row)];
            // Each row's data is the index of its find in Finds, so every row, in whatever order,
            // leads back to its find.
            const GematriaFind& shown = view->Finds()[size_t(list->RowData(row).toInt())];
            QCOMPARE(shown.position, find.position);
            QCOMPARE(shown.text, find.text);
            QCOMPARE(list->Cell(row, 0), QString::fromStdString(GematriaFindLocation(index, find)));
            // Column 1 shows the engine's text in drawing order.
            QCOMPARE(list->Cell(row, 1), HebrewDrawingText(expected.drawn[size_t(row)]));
        }
        // A verse is located by book, chapter and verse; a word down to its letter.
        QCOMPARE(list->Cell(0, 0).count(':'), unit == GematriaUnit::kVerses ? 2 : 3);
    }

    void doubleClickOpensTheFindInTheBook_data() {
        QTest::addColumn<GematriaUnit>("unit");
        QTest::addColumn<int>("value");
        QTest::newRow("a word, highlighted") << GematriaUnit::kWords << 26;
        QTest::newRow("a verse, marked") << GematriaUnit::kVerses << 2701;
    }
    void doubleClickOpensTheFindInTheBook() {
        QFETCH(GematriaUnit, unit);
        QFETCH(int, value);
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        view->SelectUnit(unit);
        view->ValueField()->setText(QString::number(value));
        view->BeginSearch();
        QCOMPARE(Finish(view), int(kGematriaHasFinds));
        ReportList* list = view->ResultList();
        const int row = list->RowCount() - 1; // far from the book's first verse
        // Copied, so the find does not depend on the list after the double click.
        const GematriaFind find = view->Finds()[size_t(list->RowData(row).toInt())];

        QMdiArea* workspace = app->MainFrame()->Workspace();
        // Counted first, so the book window's arrival shows as exactly one more subwindow.
        const int before = int(workspace->subWindowList().size());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // Brings the last row into view so the clicks land on it.
        list->scrollToBottom();
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        QTRY_COMPARE(int(workspace->subWindowList().size()), before + 1);
        // The new window is last in the list, and its widget is the book view.
        auto* book = qobject_cast<CConcordance*>(workspace->subWindowList().last()->widget());
        QVERIFY(book);
        VerseIndex index;
        QVERIFY(index.Open(app->files->TanachIdx()));
        // The verse holding the find's letter must be the top verse of the opened book.
        const int verse = int(index.FindRecord(find.LetterNumber()));
        QVERIFY(verse > 0);
        QCOMPARE(book->Model().TopVerse(), verse);
        if (unit == GematriaUnit::kVerses) {
            QCOMPARE(book->Model().MarkedVerse(), verse);
        } else {
            QCOMPARE(book->Model().MarkedVerse(), -1);
            // A word find marks no verse and highlights its own text instead.
            QCOMPARE(book->Model().HighlightWords(1), std::vector<std::string>{find.text});
        }
        // Closes the opened book window so the subwindow count stays right for later tests.
        delete workspace->subWindowList().last();
    }

    void sortingOrdersByTextThenByPosition() {
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        view->ValueField()->setText("26");
        view->BeginSearch();
        QCOMPARE(Finish(view), int(kGematriaHasFinds));
        ReportList* list = view->ResultList();
        auto findAt = [&](int row) { return view->Finds()[size_t(list->RowData(row).toInt())]; };

        // By text, no row comes before its predecessor by GematriaFindBefore on column 1, and
        // moved shows that somewhere the order differs from position order.
        view->SortByColumn(1);
        bool moved = false;
        for (int row = 1; row < list->RowCount(); ++row) {
            QVERIFY(!GematriaFindBefore(findAt(row), findAt(row - 1), 1));
            moved = moved || findAt(row).position < findAt(row - 1).position;
        }
        QVERIFY(moved);
        // Position, not the location text (whose letter number is not padded).
        view->SortByColumn(0);
        for (int row = 1; row < list->RowCount(); ++row)
            QVERIFY(findAt(row - 1).position < findAt(row).position);
        // A second click turns the order round.
        view->SortByColumn(0);
        for (int row = 1; row < list->RowCount(); ++row)
            QVERIFY(findAt(row - 1).position > findAt(row).position);

        // Ctrl+C copies the row with its word in reading order, as other programs show it.
        list->setFocus();
        list->SelectRow(0);
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(list, QKeySequence::Copy);
        // The copied line ends in a newline, which is chopped before the line is split on tabs
        // into location and word.
        const QStringList copied = QGuiApplication::clipboard()->text().chopped(1).split('\t');
        QCOMPARE(copied.size(), 2);
        QCOMPARE(copied[1], QString::fromStdString(HebrewToUtf8(findAt(0).text)).trimmed());
    }

    void buttonsAndExportFollowTheSearch() {
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        // A new window lists nothing, so export and cancel start disabled.
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS)); // nothing listed
        QVERIFY(!view->CancelButton()->isEnabled());

        // A value of 0 starts nothing and says nothing.
        view->ValueField()->setText("0");
        view->BeginSearch();
        QVERIFY(!view->Searching());
        // Nor is any message raised: fixture->messages stays empty.
        QVERIFY(fixture->messages.isEmpty());

        view->ValueField()->setText("26");
        view->BeginSearch();
        // While the search runs, Begin is disabled and Cancel enabled, and there is nothing to
        // export yet.
        QVERIFY(view->Searching());
        QVERIFY(!view->BeginButton()->isEnabled());
        QVERIFY(view->CancelButton()->isEnabled());
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS));
        view->CancelSearch();
        QVERIFY(!view->CancelButton()->isEnabled());
        const int code = Finish(view);
        // Either code can come back, because the search may end with its finds before the cancel
        // takes effect.
        QVERIFY(code == kGematriaCancelled || code == kGematriaHasFinds);
        QVERIFY(view->BeginButton()->isEnabled());
        QVERIFY(!view->CancelButton()->isEnabled());
        // The finds made before the cancel stay listed.
        QCOMPARE(view->ResultList()->RowCount(), int(view->Finds().size()));
        // Progress reads 0 after CancelSearch, whichever of the two codes came back.
        QCOMPARE(view->ProgressBar()->Pos(), 0);
        if (code == kGematriaCancelled)
            QCOMPARE(view->CountLabel()->text(),
                     test::ResultsText(view->Finds().size()) + ", search cancelled");

        view->BeginSearch();
        QCOMPARE(Finish(view), int(kGematriaHasFinds));
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));
        QList<QUrl> opened;
        // Records the report's address instead of opening it, and returns true as for a successful
        // open.
        view->openReport = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        view->OnCommand(ID_EXPORT_RESULTS);
        QCOMPARE(opened.size(), 1);
        QFile report(opened.front().toLocalFile());
        // The report is written as data.rtf in the fixture's documents folder.
        QCOMPARE(report.fileName(), fixture->Documents() + "/data.rtf");
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray rtf = report.readAll();
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("Gematria Search results for value: 26 "));
        QVERIFY(rtf.contains("Gematria method used: Absolute"));
        QVERIFY(rtf.contains("Results: " + QByteArray::fromStdString(
                                               GroupedNumber(view->ResultList()->RowCount()))));
        // One paragraph mark for each row plus 8 others.
        QCOMPARE(rtf.count("\\par "), view->ResultList()->RowCount() + 8);
        QVERIFY(fixture->messages.isEmpty());

        // "Save Results As..." as CSV: the heading, then each row as listed, Hebrew as read.
        QTemporaryDir dir;
        const QString table = dir.filePath("26.csv");
        // The file choice returns this path directly, so no dialog opens.
        view->chooseResultsFile = [&] { return table; };
        view->OnCommand(ID_SAVE_RESULTS_AS);
        QFile saved(table);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = saved.readAll().split('\n');
        // Split on '\n', the file gives the heading, one line per row, and an empty piece after
        // the final newline: rows + 2.
        QCOMPARE(lines.size(), view->ResultList()->RowCount() + 2);
        // Lines end in \r, so the file uses CRLF line endings.
        QCOMPARE(lines[0], QByteArray("Location,Word\r"));
        QVERIFY2(lines[1].endsWith(",\xD7\x99\xD7\x94\xD7\x95\xD7\x94\r"), lines[1].constData());
        // The saved path is remembered as the last results file.
        QCOMPARE(LoadLastResultsFile(), table);
        QVERIFY(fixture->messages.isEmpty());
    }

    void closingDuringASearchEndsItsWorker() {
        CGematriaView* view = nullptr;
        auto frame = OpenWindow(view);
        // QPointer turns null when the view is destroyed, which shows the frame took the view with
        // it.
        QPointer<CGematriaView> guard(view);
        view->SelectUnit(GematriaUnit::kVerses);
        view->ValueField()->setText("1000");
        view->BeginSearch();
        QVERIFY(view->Searching());
        // Destroys the frame in the middle of the search, so the view must end its worker as it
        // goes.
        frame.reset();
        QVERIFY(!guard);
        QTest::qWait(50); // posted calls of the ended worker find no window
    }
};

// Creates the QApplication that Qt needs and runs the slots; the program's own application is
// started in initTestCase.
QTEST_MAIN(GematriaViewTest)
#include "gematria_view_test.moc"
