// The text search window over the real texts: its rows (one per verse) against the core's for
// the same terms, the hits drawn in the verse, the count per book, the term lists, the
// options, sorting, cancelling, the report, its size, and closing the window while its workers
// run.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/settings.h"
#include "gui/book/book_viewer.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/text_search/term_list.h"
#include "gui/text_search/text_search.h"
#include "gui/text_search/text_search_options_dlg.h"
#include "gui/text_search/verse_result_list.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "base/count_text.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "files/program_files.h"
#include "text_search/concordance_search.h"
#include "text_search/text_search_report.h"
#include "text_search/verse_rows.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// kAaronRegular differs from kAaron only in its last byte;
// aFinalLetterFindsWhatTheRegularLetterFinds expects both to find the same rows.
const std::string kMoses = "\xEE\xF9\xE4";            // mem shin he
const std::string kAaron = "\xE0\xE4\xF8\xEF";        // aleph he resh final nun
const std::string kAaronRegular = "\xE0\xE4\xF8\xF0"; // with a regular nun

} // namespace

// All cases share one started application. initTestCase starts it once and init only clears the
// recorded messages, so each case opens its own window and checks only the messages it caused.
class TextSearchTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // Builds a search view in a fresh child frame that is neither shown nor added to the
    // workspace. The view comes back through the reference; closingDuringASearchEndsItsWorkers
    // shows that dropping the returned frame deletes the view too.
    std::unique_ptr<CChildFrame> OpenWindow(CTextSearch*& view) {
        auto frame = std::make_unique<CChildFrame>(132, nullptr, &app->Context());
        view = new CTextSearch(*frame);
        frame->setWidget(view);
        return frame;
    }

    // True at once when no search runs; otherwise waits up to 30 seconds for searchFinished, and a
    // false result fails the caller's QVERIFY.
    static bool Finish(CTextSearch* view) {
        QSignalSpy done(view, &CTextSearch::searchFinished);
        return !view->Searching() || done.wait(30000);
    }

    // Terms into the lists the way a user puts them there.
    static void AddTerms(CTextSearch* view, const QStringList& english,
                         const std::vector<std::string>& hebrew) {
        for (const QString& term : english) {
            view->EnglishField()->setText(term);
            view->AddEnglishTerm();
        }
        for (const std::string& term : hebrew) {
            // The Hebrew field is given the word reversed, since it holds drawing order.
            // AddHebrewTerm stores it in reading order, as
            // termListsKeepOneOfEachAndRemoveTheRememberedEntry checks.
            view->HebrewField()->SetText(ReverseString(term));
            view->AddHebrewTerm();
        }
    }

private slots:
    // A QSKIP here skips every case of the test, so no case runs with a null app.
    void initTestCase() {
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
    }
    // Releases the application before the fixture, which lives until the test object is destroyed.
    void cleanupTestCase() { app.reset(); }
    // Each case then compares only its own messages; optionsOfEachLanguage, for example, expects
    // exactly one.
    void init() { fixture->messages.clear(); }

    // Each row gives English terms, Hebrew terms, the case option and Hebrew whole words. The last
    // row turns whole words off so the Hebrew term also matches inside longer words.
    void rowsEqualTheCoresForTheSameTerms_data() {
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<std::vector<std::string>>("hebrew");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("hebrewWholeWords");
        QTest::newRow("Moses and Aaron in both languages")
            << QStringList{"Moses", "Aaron"} << std::vector<std::string>{kMoses, kAaron} << false
            << true;
        QTest::newRow("English only, match case")
            << QStringList{"Moses"} << std::vector<std::string>{} << true << true;
        QTest::newRow("Hebrew only, a final letter typed")
            << QStringList{} << std::vector<std::string>{kAaron} << false << true;
        QTest::newRow("Moses also inside words")
            << QStringList{} << std::vector<std::string>{kMoses} << false << false;
    }
    void rowsEqualTheCoresForTheSameTerms() {
        QFETCH(QStringList, english);
        QFETCH(std::vector<std::string>, hebrew);
        QFETCH(bool, matchCase);
        QFETCH(bool, hebrewWholeWords);

        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, english, hebrew);
        // Stands in for the modal options dialog: it sets the case box and accepts, so
        // EnglishOptions applies the choice with no user. The lambda captures matchCase by
        // reference, which is valid because EnglishOptions runs it within this case.
        view->runOptions = [&](TextSearchOptionsDlg& dialog) {
            dialog.MatchCaseBox()->setChecked(matchCase);
            dialog.accept();
            return dialog.result();
        };
        view->EnglishOptions();
        QCOMPARE(view->MatchCase(), matchCase);
        // Hebrew starts with whole words; English as the terms say.
        QVERIFY(view->HebrewWholeWords()->isChecked());
        QVERIFY(!view->EnglishWholeWords()->isChecked());
        // Only the off case needs a click, since the box starts checked. A real mouse click
        // changes it the way a user would, not through setChecked.
        if (!hebrewWholeWords)
            QTest::mouseClick(view->HebrewWholeWords(), Qt::LeftButton, {},
                              QPoint(4, view->HebrewWholeWords()->height() / 2));
        QCOMPARE(view->HebrewWholeWords()->isChecked(), hebrewWholeWords);
        QTest::mouseClick(view->SearchButton(), Qt::LeftButton);
        // Still searching right after the click: the search runs on after the click returns, so
        // Finish must wait for it.
        QVERIFY(view->Searching());
        QVERIFY(Finish(view));

        // The expected rows come straight from the core, using the same texts, terms and options
        // and both verse indexes opened from the program's files.
        ConcordanceQuery query;
        query.englishText = app->files->BibleDat();
        query.hebrewText = app->files->TanachDat();
        for (const QString& term : english)
            query.englishTerms.push_back(term.toStdString());
        query.hebrewTerms = hebrew;
        query.matchCase = matchCase;
        query.hebrewWholeWord = hebrewWholeWords;
        // kEnglishText and kHebrewText serve as indexes into these two-element arrays.
        VerseIndex indexes[2];
        QVERIFY(indexes[kEnglishText].Open(app->files->BibleIdx()));
        QVERIFY(indexes[kHebrewText].Open(app->files->TanachIdx()));
        const std::vector<ConcordanceRow> expected =
            SearchVerseRows(query, indexes[kEnglishText], indexes[kHebrewText]);
        // A non-empty expectation keeps the comparisons below from passing with nothing to
        // compare.
        QVERIFY(!expected.empty());
        // Rows of the two languages interleave as they arrive; each language keeps its order.
        for (TextLanguage language : {kEnglishText, kHebrewText}) {
            std::vector<ConcordanceRow> want, shown;
            for (const ConcordanceRow& row : expected)
                if (row.language == language)
                    want.push_back(row);
            for (const ConcordanceRow& row : view->Rows())
                if (row.language == language)
                    shown.push_back(row);
            QVERIFY(shown == want);
        }
        // The per-language checks skip rows of any other language; an equal total shows there are
        // none.
        QCOMPARE(view->Rows().size(), expected.size());
        ReportList* list = view->ResultList();
        QCOMPARE(list->RowCount(), int(expected.size()));
        QCOMPARE(view->CountLabel()->text(), QString::fromStdString(VerseCountText(expected)));

        // The letter files rebuild each verse with its hits, for comparison with what the view
        // stored.
        LetterFile texts[2];
        QVERIFY(texts[kEnglishText].Open(app->files->BibleDat()));
        QVERIFY(texts[kHebrewText].Open(app->files->TanachDat()));
        // The list's order may differ from Rows(). RowData holds the index into Rows() and
        // Verses(), so each list row is checked against the record it was made from.
        for (int row = 0; row < list->RowCount(); ++row) {
            const auto index = size_t(list->RowData(row).toInt());
            const ConcordanceRow& record = view->Rows()[index];
            const std::vector<SearchTerm> terms =
                SearchTermsOf(LanguageSearchOf(query, record.language));
            // The terms come from the record's own language, so an English verse's hits are found
            // only with the English terms.
            const VerseInContext verse =
                VerseContextOf(record, indexes[record.language], texts[record.language], terms);
            QVERIFY(!verse.hits.empty());
            QVERIFY(view->Verses()[index].text == verse.text);
            QVERIFY(view->Verses()[index].hits == verse.hits);
            QCOMPARE(list->Cell(row, 0), QString::fromStdString(record.location));
            // Column 1 is the record's Text() bytes read as Latin-1; other cases find "English" or
            // "Hebrew" there.
            QCOMPARE(list->Cell(row, 1),
                     QString::fromLatin1(record.Text().data(), int(record.Text().size())));
            QCOMPARE(list->Cell(row, 2), QString::number(record.hits));
            // Column 3 holds the verse: Hebrew verse bytes go through HebrewToUtf8 before the
            // comparison, English bytes are compared as they are.
            QCOMPARE(list->Cell(row, 3).toUtf8().toStdString(),
                     record.language == kHebrewText ? HebrewToUtf8(verse.text) : verse.text);
        }

        // The side list counts the verses and hits of each book, in book order.
        const std::vector<BookCount> books = CountByBook(expected);
        QCOMPARE(view->BookList()->topLevelItemCount(), int(books.size()));
        for (int i = 0; i < int(books.size()); ++i) {
            const QTreeWidgetItem* item = view->BookList()->topLevelItem(i);
            QCOMPARE(item->text(0), QString::fromStdString(BookNameOf(books[size_t(i)].book)));
            QCOMPARE(item->text(1), QString::number(books[size_t(i)].verses));
            QCOMPARE(item->text(2), QString::number(books[size_t(i)].hits));
        }
    }

    // Moses whole-word: no row of Genesis 18:28, where "the five" holds the same letters.
    void wholeHebrewWordsLeaveOutTheWordsAroundIt() {
        // Indexed by the bool: rows[1] counts the whole-word search and rows[0] the search that
        // also matches inside words.
        std::size_t rows[2] = {0, 0};
        for (bool whole : {true, false}) {
            CTextSearch* view = nullptr;
            auto frame = OpenWindow(view);
            AddTerms(view, {}, {kMoses});
            // Set directly here, so both runs use the same window setup except for this one box.
            view->HebrewWholeWords()->setChecked(whole);
            view->Search();
            QVERIFY(Finish(view));
            const bool fiveListed =
                std::any_of(view->Rows().begin(), view->Rows().end(),
                            [](const ConcordanceRow& row) { return row.location == " 1: 18: 28"; });
            QCOMPARE(fiveListed, !whole);
            rows[whole] = view->Rows().size();
        }
        // Whole words must still find something, and fewer rows than matching inside words.
        QVERIFY(rows[1] > 0 && rows[1] < rows[0]);
    }

    void hitsAreDrawnOnTheirColourAndABookJumpsToItsRows() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"Aaron"}, {kAaron});
        view->Search();
        QVERIFY(Finish(view));
        // The window is shown and exposed first, because the pixel checks grab what the viewport
        // paints.
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        VerseResultList* list = view->ResultList();
        const QColor hit = VerseResultList::HitColour();
        // Grabs the viewport and counts pixels exactly of the hit colour in one cell. The cell is
        // the header section's left edge and width across the row's rectangle, clipped to the
        // image so a row partly out of view is not read past its edge.
        auto countHitPixels = [&](int row, int column) {
            const QImage shot = list->viewport()->grab().toImage();
            const QRect rowRect = list->RowRect(row);
            const int left = list->header()->sectionViewportPosition(column);
            const QRect cell =
                QRect(left, rowRect.top(), list->header()->sectionSize(column), rowRect.height())
                    .intersected(shot.rect());
            int count = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    count += shot.pixelColor(x, y) == hit;
            return count;
        };
        // The first row of each language: the hit is marked in the verse, nowhere else.
        for (const char* language : {"English", "Hebrew"}) {
            int row = 0;
            // Finds the first row whose column 1 reads the language name.
            while (row < list->RowCount() && list->Cell(row, 1) != QLatin1String(language))
                ++row;
            QVERIFY(row < list->RowCount());
            // Scrolled into view, then a short wait so the grab sees the repaint.
            list->scrollTo(list->model()->index(row, 0));
            QTest::qWait(20);
            // More than 20 hit pixels in the verse column, and none in the location or count
            // columns.
            QVERIFY2(countHitPixels(row, 3) > 20, language);
            QCOMPARE(countHitPixels(row, 0), 0);
            QCOMPARE(countHitPixels(row, 2), 0);
        }

        // A click on a book goes to its first row as the list is ordered.
        QTreeWidget* books = view->BookList();
        // More than two books, so the third book has books before it, and the check that no
        // earlier row belongs to it can fail.
        QVERIFY(books->topLevelItemCount() > 2);
        QTreeWidgetItem* item = books->topLevelItem(2);
        // The item's user data holds the book number that ConcordanceRow::book is compared with.
        const int book = item->data(0, Qt::UserRole).toInt();
        books->scrollToItem(item);
        QTest::mouseClick(books->viewport(), Qt::LeftButton, {},
                          books->visualItemRect(item).center());
        const int focus = list->FocusRow();
        QVERIFY(focus >= 0);
        QCOMPARE(view->Rows()[size_t(list->RowData(focus).toInt())].book, book);
        for (int row = 0; row < focus; ++row)
            QVERIFY(view->Rows()[size_t(list->RowData(row).toInt())].book != book);
        // The focused row has also been scrolled to where it can be seen.
        QVERIFY(list->viewport()->rect().intersects(list->RowRect(focus)));
    }

    void nothingFoundIsSaid() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        // "Zqxj" is meant to match no verse, so the empty result and its label can be checked.
        AddTerms(view, {"Zqxj"}, {});
        view->Search();
        QVERIFY(Finish(view));
        QCOMPARE(view->ResultList()->RowCount(), 0);
        QCOMPARE(view->BookList()->topLevelItemCount(), 0);
        QCOMPARE(view->CountLabel()->text(), QString("No verses found."));
    }

    void theOpeningSizeIsTheMinimum() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        const QSize opened = frame->size();
        // QTRY_COMPARE waits, since the minimum size is compared only after the window is shown
        // and may be set later.
        QTRY_COMPARE(frame->minimumSize(), opened);
        // Everything of the form fits at that size.
        QVERIFY(view->width() >= view->minimumSizeHint().width());
        QVERIFY(view->height() >= view->minimumSizeHint().height());
    }

    void aFinalLetterFindsWhatTheRegularLetterFinds() {
        std::vector<ConcordanceRow> found[2];
        for (int i = 0; i < 2; ++i) {
            CTextSearch* view = nullptr;
            auto frame = OpenWindow(view);
            AddTerms(view, {}, {i == 0 ? kAaron : kAaronRegular});
            view->Search();
            QVERIFY(Finish(view));
            found[i] = view->Rows();
        }
        QVERIFY(!found[0].empty());
        // The whole row lists must be equal, not only their sizes.
        QVERIFY(found[0] == found[1]);
    }

    void doubleClickOpensTheVerseWithEveryTermHighlighted() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"Moses", "Aaron"}, {kMoses, kAaron});
        view->Search();
        QVERIFY(Finish(view));
        ReportList* list = view->ResultList();
        // Sorting by the language column puts English before Hebrew, so the last row is a Hebrew
        // one.
        view->SortByColumn(1); // the Hebrew rows last
        const int row = list->RowCount() - 1;
        const ConcordanceRow found = view->Rows()[size_t(list->RowData(row).toInt())];
        QCOMPARE(found.language, kHebrewText);

        QMdiArea* workspace = app->MainFrame()->Workspace();
        const int before = int(workspace->subWindowList().size());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // Scrolled to the bottom so the last row's rectangle lies inside the viewport for the
        // clicks.
        list->scrollToBottom();
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        // The new window appears through the event loop, so the count is polled rather than read
        // once.
        QTRY_COMPARE(int(workspace->subWindowList().size()), before + 1);
        auto* book = qobject_cast<CConcordance*>(workspace->subWindowList().last()->widget());
        QVERIFY(book);
        VerseIndex index;
        QVERIFY(index.Open(app->files->TanachIdx()));
        // The book window opens with the verse of the row's letter number on top.
        QCOMPARE(book->Model().TopVerse(), int(index.FindRecord(found.letterNumber)));
        // Slot 1 holds the Hebrew words and slot 0 the English ones: every term of both lists is
        // highlighted, not only the one that matched.
        QCOMPARE(book->Model().HighlightWords(1), (std::vector<std::string>{kMoses, kAaron}));
        QCOMPARE(book->Model().HighlightWords(0), (std::vector<std::string>{"Moses", "Aaron"}));
        // Deleting the opened window leaves the workspace as this case found it for the cases
        // after it.
        delete workspace->subWindowList().last();
    }

    void termListsKeepOneOfEachAndRemoveTheRememberedEntry() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"God", "Moses"}, {kMoses});
        // The same word in another case is not added, and stays in the box.
        view->EnglishField()->setText("god");
        // Refused because it differs only in case; the text stays in the box so the user can
        // change it.
        view->AddEnglishTerm();
        QCOMPARE(view->EnglishTerms()->Terms(), (std::vector<std::string>{"God", "Moses"}));
        QCOMPARE(view->EnglishField()->text(), QString("god"));
        // The Hebrew field's drawing order becomes the word in reading order.
        QCOMPARE(view->HebrewTerms()->Terms(), std::vector<std::string>{kMoses});
        QVERIFY(view->HebrewField()->Text().empty());
        view->HebrewField()->SetText(ReverseString(kMoses));
        // Adding the same Hebrew word again keeps the list at one entry.
        view->AddHebrewTerm();
        QCOMPARE(view->HebrewTerms()->Terms().size(), size_t(1));

        view->EnglishTerms()->setCurrentRow(0);
        // The list remembers row 0 even after losing focus, so RemoveEnglishTerm still removes
        // "God".
        view->HebrewField()->setFocus(); // the list loses the focus, not its remembered entry
        view->RemoveEnglishTerm();
        QCOMPARE(view->EnglishTerms()->Terms(), std::vector<std::string>{"Moses"});
        // Removing clears the remembered entry, so a second call removes nothing.
        view->RemoveEnglishTerm(); // nothing remembered now
        QCOMPARE(view->EnglishTerms()->Terms().size(), size_t(1));

        AddTerms(view, {"Aaron", "Miriam"}, {});
        view->EnglishTerms()->setFocus();
        // The list is Moses, Aaron, Miriam: the Delete key removes Miriam at row 2, and the
        // current row moves to the new last row, 1.
        view->EnglishTerms()->setCurrentRow(2);
        QTest::keyClick(view->EnglishTerms(), Qt::Key_Delete);
        QCOMPARE(view->EnglishTerms()->Terms(), (std::vector<std::string>{"Moses", "Aaron"}));
        QCOMPARE(view->EnglishTerms()->currentRow(), 1);
    }

    void optionsOfEachLanguage() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        QString distance;
        bool matchCase = false;
        view->runOptions = [&](TextSearchOptionsDlg& dialog) {
            dialog.DistanceField()->setText(distance);
            dialog.MatchCaseBox()->setChecked(matchCase);
            // When accept refuses the entry, as with the empty distance below, the result stays
            // Rejected like a cancel after the warning. A valid entry is applied, as the 35 shows.
            dialog.setResult(QDialog::Rejected); // OK refused: the user cancels
            dialog.accept();
            return dialog.result();
        };
        distance = "35";
        matchCase = true;
        view->EnglishOptions();
        QCOMPARE(view->EnglishDistance(), 35u);
        QVERIFY(view->MatchCase());
        // The English button changes only the English distance and the case option; the Hebrew
        // distance keeps its default.
        QCOMPARE(view->HebrewDistance(), kDefaultTermDistance);

        // The Hebrew button takes the distance only; the one dialog shows what was confirmed.
        distance = "0";
        matchCase = false;
        view->HebrewOptions();
        QCOMPARE(view->HebrewDistance(), 0u);
        // The Hebrew button leaves the case option alone: it is still true although the dialog
        // unchecked it.
        QVERIFY(view->MatchCase());
        QCOMPARE(view->OptionsDialog()->Distance(), 0u);

        distance = "";
        // An empty distance brings the warning and keeps the earlier 35.
        view->EnglishOptions();
        QCOMPARE(fixture->messages, QStringList{"Please enter a positive integer."});
        QCOMPARE(view->EnglishDistance(), 35u);
    }

    void searchWithoutTermsSaysSo() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        view->Search();
        // Without terms no search starts; only the message is given.
        QVERIFY(!view->Searching());
        QCOMPARE(fixture->messages, QStringList{"No text was entered for search."});
    }

    void sortingAndExport() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        // Export is off before any search, and stays off while one runs.
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS));
        AddTerms(view, {"Moses", "Aaron"}, {kMoses, kAaron});
        view->Search();
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS));
        QVERIFY(!view->SearchButton()->isEnabled());
        // During a search only Cancel is enabled; after it, only Search.
        QVERIFY(view->CancelButton()->isEnabled());
        QVERIFY(Finish(view));
        QVERIFY(view->SearchButton()->isEnabled());
        QVERIFY(!view->CancelButton()->isEnabled());
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));

        ReportList* list = view->ResultList();
        view->SortByColumn(1);
        int firstHebrew = -1;
        // Once the first Hebrew row is found, every row after it must be Hebrew too.
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->Cell(row, 1) == "Hebrew" && firstHebrew < 0)
                firstHebrew = row;
            else if (firstHebrew >= 0)
                QCOMPARE(list->Cell(row, 1), QString("Hebrew"));
        // Above 0: English rows come first.
        QVERIFY(firstHebrew > 0);
        view->SortByColumn(0);
        // Location cells are compared as Latin-1 bytes and must never decrease.
        for (int row = 1; row < list->RowCount(); ++row)
            QVERIFY(list->Cell(row - 1, 0).toLatin1() <= list->Cell(row, 0).toLatin1());

        QList<QUrl> opened;
        // Records the report's address instead of opening it, so the export needs no viewer.
        view->openReport = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        view->OnCommand(ID_EXPORT_RESULTS);
        QCOMPARE(opened.size(), 1);
        // The export goes to data.rtf in the fixture's documents folder.
        QFile report(fixture->Documents() + "/data.rtf");
        QCOMPARE(opened.front().toLocalFile(), report.fileName());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray rtf = report.readAll();
        QVERIFY(rtf.contains("Text search results."));
        QVERIFY(rtf.contains("English words: Moses, Aaron"));
        // Every row, in the order shown.
        qsizetype at = rtf.indexOf("Location");
        for (int row = 0; row < list->RowCount(); ++row) {
            const std::string line = FormatTextSearchReportLine(list->Cell(row, 0).toStdString(),
                                                                list->Cell(row, 1).toStdString());
            at = rtf.indexOf(QByteArray::fromStdString(line), at + 1);
            QVERIFY(at > 0);
        }
        QVERIFY(fixture->messages.isEmpty());

        // "Save Results As..." writes the rows as shown, and says what was searched.
        QVERIFY(view->IsCommandEnabled(ID_SAVE_RESULTS_AS));
        QTemporaryDir dir;
        const QString page = dir.filePath("moses.html");
        // Stands in for the file dialog and names the page in a temporary folder.
        view->chooseResultsFile = [&] { return page; };
        view->OnCommand(ID_SAVE_RESULTS_AS);
        QFile saved(page);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(saved.readAll());
        QVERIFY(html.contains("<p>English words: Moses, Aaron (within 200 characters)</p>"));
        QVERIFY(html.contains("<p>Hebrew words: " + QString::fromUtf8("משה")));
        QVERIFY(html.contains(QString("<p>Results: %1</p>")
                                  .arg(QString::fromStdString(GroupedNumber(list->RowCount())))));
        // One table row per result, plus one header row.
        QCOMPARE(html.count("<tr>"), list->RowCount() + 1);
        // The first shown row comes before the last one in the page.
        QVERIFY(html.indexOf("<td>" + list->Cell(0, 0) + "</td>") <
                html.indexOf("<td>" + list->Cell(list->RowCount() - 1, 0) + "</td>"));
        QCOMPARE(LoadLastResultsFile(), page); // the next dialog opens there, as HTML
        QVERIFY(fixture->messages.isEmpty());
    }

    void cancelReturnsToIdleAndTheNextSearchRunsToItsEnd() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"the", "and"}, {kMoses});
        // Accepts a distance of 0 with no other change, so the following search is a long one.
        view->runOptions = [](TextSearchOptionsDlg& dialog) {
            dialog.DistanceField()->setText("0");
            dialog.accept();
            return dialog.result();
        };
        view->EnglishOptions(); // no limit: a row at every step, a long search
        view->Search();
        // Cancelled right after starting; Finish still waits for the finished signal or an idle
        // view.
        view->CancelSearch();
        QVERIFY(Finish(view));
        QVERIFY(view->SearchButton()->isEnabled());
        // After a cancel the list shows exactly the rows gathered so far.
        QCOMPARE(view->ResultList()->RowCount(), int(view->Rows().size()));

        // The current row is set again before each removal, because a removal clears the
        // remembered entry.
        view->EnglishTerms()->setCurrentRow(0);
        view->RemoveEnglishTerm();
        view->EnglishTerms()->setCurrentRow(0);
        view->RemoveEnglishTerm();
        view->Search();
        QVERIFY(Finish(view));
        ConcordanceQuery query;
        query.hebrewText = app->files->TanachDat();
        query.hebrewTerms = {kMoses};
        query.hebrewWholeWord = true;
        // The English index stays unopened, since the query has no English terms.
        VerseIndex english, hebrew;
        QVERIFY(hebrew.Open(app->files->TanachIdx()));
        // The Hebrew-only search runs to its end, unaffected by the cancelled one before it.
        QVERIFY(view->Rows() == SearchVerseRows(query, english, hebrew));
    }

    void closingDuringASearchEndsItsWorkers() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        // The QPointer becomes null when the view is deleted.
        QPointer<CTextSearch> guard(view);
        AddTerms(view, {"the"}, {kMoses});
        view->Search();
        QVERIFY(view->Searching());
        // Destroying the frame while workers run must delete the view at once.
        frame.reset();
        QVERIFY(!guard);
        QTest::qWait(50); // posted calls of the ended workers find no window
    }
};

QTEST_MAIN(TextSearchTest)
#include "text_search_test.moc"
