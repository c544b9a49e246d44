// The text search window over the real texts: its rows against the engine's for the same
// terms, the term lists, the options, sorting, cancelling, the report, and closing the window
// while its workers run.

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
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "base/count_text.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "files/program_files.h"
#include "text_search/concordance_search.h"
#include "text_search/text_search_report.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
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

const std::string kMoses = "\xEE\xF9\xE4";            // mem shin he
const std::string kAaron = "\xE0\xE4\xF8\xEF";        // aleph he resh final nun
const std::string kAaronRegular = "\xE0\xE4\xF8\xF0"; // with a regular nun

// The engine's results of one language, in its order.
class Collector : public ConcordanceClient {
public:
    void OnTextResult(TextLanguage, std::uint32_t letterNumber) override {
        letters.push_back(letterNumber);
    }
    void OnTextSearchFinished(TextLanguage) override {}
    void OnTextSearchCancelled(TextLanguage) override {}
    std::vector<std::uint32_t> letters;
};

} // namespace

class TextSearchTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    std::unique_ptr<CChildFrame> OpenWindow(CTextSearch*& view) {
        auto frame = std::make_unique<CChildFrame>(132, nullptr, &app->Context());
        view = new CTextSearch(*frame);
        frame->setWidget(view);
        return frame;
    }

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
            view->HebrewField()->SetText(ReverseString(term));
            view->AddHebrewTerm();
        }
    }

private slots:
    void initTestCase() {
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
    }
    void cleanupTestCase() { app.reset(); }
    void init() { fixture->messages.clear(); }

    void rowsEqualTheEnginesForTheSameTerms_data() {
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<std::vector<std::string>>("hebrew");
        QTest::addColumn<bool>("matchCase");
        QTest::newRow("Moses and Aaron in both languages")
            << QStringList{"Moses", "Aaron"} << std::vector<std::string>{kMoses, kAaron} << false;
        QTest::newRow("English only, match case")
            << QStringList{"Moses"} << std::vector<std::string>{} << true;
        QTest::newRow("Hebrew only, a final letter typed")
            << QStringList{} << std::vector<std::string>{kAaron} << false;
    }
    void rowsEqualTheEnginesForTheSameTerms() {
        QFETCH(QStringList, english);
        QFETCH(std::vector<std::string>, hebrew);
        QFETCH(bool, matchCase);

        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, english, hebrew);
        view->runOptions = [&](TextSearchOptionsDlg& dialog) {
            dialog.MatchCaseBox()->setChecked(matchCase);
            dialog.accept();
            return dialog.result();
        };
        view->EnglishOptions();
        QCOMPARE(view->MatchCase(), matchCase);
        view->Search();
        QVERIFY(view->Searching());
        QVERIFY(Finish(view));

        ConcordanceQuery query;
        query.englishText = app->files->BibleDat();
        query.hebrewText = app->files->TanachDat();
        for (const QString& term : english)
            query.englishTerms.push_back(term.toStdString());
        query.hebrewTerms = hebrew;
        query.matchCase = matchCase;
        const std::array<const char*, 2> idx = {"Bible.idx", "Tanach.idx"};
        std::size_t total = 0;
        for (TextLanguage language : {kEnglishText, kHebrewText}) {
            Collector collector;
            std::atomic<int> cancel{0};
            std::atomic<std::uint32_t> progress{0};
            if (!LanguageSearchOf(query, language).terms.empty())
                SweepLanguage(LanguageSearchOf(query, language), collector, cancel, progress);
            VerseIndex index;
            QVERIFY(index.Open(app->files->Home() / idx[size_t(language)]));
            std::vector<ConcordanceRow> expected;
            for (std::uint32_t letter : collector.letters)
                expected.push_back(FormatConcordanceRow(index, language, letter));
            // Rows of the two languages interleave as they arrive; each language keeps its order.
            std::vector<ConcordanceRow> shown;
            for (const ConcordanceRow& row : view->Rows())
                if (row.language == language)
                    shown.push_back(row);
            QVERIFY(shown == expected);
            total += expected.size();
        }
        QVERIFY(total > 0);
        ReportList* list = view->ResultList();
        QCOMPARE(list->RowCount(), int(total));
        QCOMPARE(view->CountLabel()->text(), test::ResultsText(total));
        for (int row = 0; row < list->RowCount(); ++row) {
            const ConcordanceRow& record = view->Rows()[size_t(list->RowData(row).toInt())];
            QCOMPARE(list->Cell(row, 0), QString::fromStdString(record.location));
            QCOMPARE(list->Cell(row, 1),
                     QString::fromLatin1(record.Text().data(), int(record.Text().size())));
        }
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
        QVERIFY(found[0] == found[1]);
    }

    void doubleClickOpensTheVerseWithEveryTermHighlighted() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"Moses", "Aaron"}, {kMoses, kAaron});
        view->Search();
        QVERIFY(Finish(view));
        ReportList* list = view->ResultList();
        view->SortByColumn(1); // the Hebrew rows last
        const int row = list->RowCount() - 1;
        const ConcordanceRow found = view->Rows()[size_t(list->RowData(row).toInt())];
        QCOMPARE(found.language, kHebrewText);

        QMdiArea* workspace = app->MainFrame()->Workspace();
        const int before = int(workspace->subWindowList().size());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        list->scrollToBottom();
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
        QTRY_COMPARE(int(workspace->subWindowList().size()), before + 1);
        auto* book = qobject_cast<CConcordance*>(workspace->subWindowList().last()->widget());
        QVERIFY(book);
        VerseIndex index;
        QVERIFY(index.Open(app->files->TanachIdx()));
        QCOMPARE(book->Model().TopVerse(), int(index.FindRecord(found.letterNumber)));
        QCOMPARE(book->Model().HighlightWords(1), (std::vector<std::string>{kMoses, kAaron}));
        QCOMPARE(book->Model().HighlightWords(0), (std::vector<std::string>{"Moses", "Aaron"}));
        delete workspace->subWindowList().last();
    }

    void termListsKeepOneOfEachAndRemoveTheRememberedEntry() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"God", "Moses"}, {kMoses});
        // The same word in another case is not added, and stays in the box.
        view->EnglishField()->setText("god");
        view->AddEnglishTerm();
        QCOMPARE(view->EnglishTerms()->Terms(), (std::vector<std::string>{"God", "Moses"}));
        QCOMPARE(view->EnglishField()->text(), QString("god"));
        // The Hebrew field's drawing order becomes the word in reading order.
        QCOMPARE(view->HebrewTerms()->Terms(), std::vector<std::string>{kMoses});
        QVERIFY(view->HebrewField()->Text().empty());
        view->HebrewField()->SetText(ReverseString(kMoses));
        view->AddHebrewTerm();
        QCOMPARE(view->HebrewTerms()->Terms().size(), size_t(1));

        view->EnglishTerms()->setCurrentRow(0);
        view->HebrewField()->setFocus(); // the list loses the focus, not its remembered entry
        view->RemoveEnglishTerm();
        QCOMPARE(view->EnglishTerms()->Terms(), std::vector<std::string>{"Moses"});
        view->RemoveEnglishTerm(); // nothing remembered now
        QCOMPARE(view->EnglishTerms()->Terms().size(), size_t(1));

        AddTerms(view, {"Aaron", "Miriam"}, {});
        view->EnglishTerms()->setFocus();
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
            dialog.setResult(QDialog::Rejected); // OK refused: the user cancels
            dialog.accept();
            return dialog.result();
        };
        distance = "35";
        matchCase = true;
        view->EnglishOptions();
        QCOMPARE(view->EnglishDistance(), 35u);
        QVERIFY(view->MatchCase());
        QCOMPARE(view->HebrewDistance(), kDefaultTermDistance);

        // The Hebrew button takes the distance only; the one dialog shows what was confirmed.
        distance = "0";
        matchCase = false;
        view->HebrewOptions();
        QCOMPARE(view->HebrewDistance(), 0u);
        QVERIFY(view->MatchCase());
        QCOMPARE(view->OptionsDialog()->Distance(), 0u);

        distance = "";
        view->EnglishOptions();
        QCOMPARE(fixture->messages, QStringList{"Please enter a positive integer."});
        QCOMPARE(view->EnglishDistance(), 35u);
    }

    void searchWithoutTermsSaysSo() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        view->Search();
        QVERIFY(!view->Searching());
        QCOMPARE(fixture->messages, QStringList{"No text was entered for search."});
    }

    void sortingAndExport() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS));
        AddTerms(view, {"Moses", "Aaron"}, {kMoses, kAaron});
        view->Search();
        QVERIFY(!view->IsCommandEnabled(ID_EXPORT_RESULTS));
        QVERIFY(!view->SearchButton()->isEnabled());
        QVERIFY(view->CancelButton()->isEnabled());
        QVERIFY(Finish(view));
        QVERIFY(view->SearchButton()->isEnabled());
        QVERIFY(!view->CancelButton()->isEnabled());
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));

        ReportList* list = view->ResultList();
        view->SortByColumn(1);
        int firstHebrew = -1;
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->Cell(row, 1) == "Hebrew" && firstHebrew < 0)
                firstHebrew = row;
            else if (firstHebrew >= 0)
                QCOMPARE(list->Cell(row, 1), QString("Hebrew"));
        QVERIFY(firstHebrew > 0);
        view->SortByColumn(0);
        for (int row = 1; row < list->RowCount(); ++row)
            QVERIFY(list->Cell(row - 1, 0).toLatin1() <= list->Cell(row, 0).toLatin1());

        QList<QUrl> opened;
        view->openReport = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        view->OnCommand(ID_EXPORT_RESULTS);
        QCOMPARE(opened.size(), 1);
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
        view->chooseResultsFile = [&] { return page; };
        view->OnCommand(ID_SAVE_RESULTS_AS);
        QFile saved(page);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(saved.readAll());
        QVERIFY(html.contains("<p>English words: Moses, Aaron (within 200 characters)</p>"));
        QVERIFY(html.contains("<p>Hebrew words: " + QString::fromUtf8("משה")));
        QVERIFY(html.contains(QString("<p>Results: %1</p>")
                                  .arg(QString::fromStdString(GroupedNumber(list->RowCount())))));
        QCOMPARE(html.count("<tr>"), list->RowCount() + 1);
        QVERIFY(html.indexOf("<td>" + list->Cell(0, 0) + "</td>") <
                html.indexOf("<td>" + list->Cell(list->RowCount() - 1, 0) + "</td>"));
        QCOMPARE(LoadLastResultsFile(), page); // the next dialog opens there, as HTML
        QVERIFY(fixture->messages.isEmpty());
    }

    void cancelReturnsToIdleAndTheNextSearchRunsToItsEnd() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        AddTerms(view, {"the", "and"}, {kMoses});
        view->runOptions = [](TextSearchOptionsDlg& dialog) {
            dialog.DistanceField()->setText("0");
            dialog.accept();
            return dialog.result();
        };
        view->EnglishOptions(); // no limit: a row at every step, a long search
        view->Search();
        view->CancelSearch();
        QVERIFY(Finish(view));
        QVERIFY(view->SearchButton()->isEnabled());
        QCOMPARE(view->ResultList()->RowCount(), int(view->Rows().size()));

        view->EnglishTerms()->setCurrentRow(0);
        view->RemoveEnglishTerm();
        view->EnglishTerms()->setCurrentRow(0);
        view->RemoveEnglishTerm();
        view->Search();
        QVERIFY(Finish(view));
        Collector collector;
        std::atomic<int> cancel{0};
        std::atomic<std::uint32_t> progress{0};
        ConcordanceQuery query;
        query.hebrewText = app->files->TanachDat();
        query.hebrewTerms = {kMoses};
        SweepLanguage(LanguageSearchOf(query, kHebrewText), collector, cancel, progress);
        QCOMPARE(view->Rows().size(), collector.letters.size());
    }

    void closingDuringASearchEndsItsWorkers() {
        CTextSearch* view = nullptr;
        auto frame = OpenWindow(view);
        QPointer<CTextSearch> guard(view);
        AddTerms(view, {"the"}, {kMoses});
        view->Search();
        QVERIFY(view->Searching());
        frame.reset();
        QVERIFY(!guard);
        QTest::qWait(50); // posted calls of the ended workers find no window
    }
};

QTEST_MAIN(TextSearchTest)
#include "text_search_test.moc"
