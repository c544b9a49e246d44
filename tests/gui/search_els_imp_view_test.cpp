// The ELS window over an imported text: a text with a planted word, imported by the real
// pipeline in a left-to-right and a right-to-left language, chosen in "Select Imported File",
// searched through typed keys and clicks; its rows against the engine's, the matrix's text
// settings in the document, its messages, the options' one range, saved words and the report.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"
#include "gui/support/imported_texts.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/report_file.h"
#include "gui/els/els_options_dlg.h"
#include "gui/els/search_els_imp_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/matrix/display_view_els.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "els/result_row.h"
#include "els/saved_words.h"
#include "els/search_setup.h"
#include "els/word_search.h"
#include "files/program_files.h"
#include "import/builtin_languages.h"
#include "import/imported_files.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Upper bound for SearchToTheEnd's wait on searchFinished, so a search that does not finish within
// sixty seconds fails the test instead of hanging it.
constexpr int kSearchTimeoutMs = 60000;
// Letter index of the planted word's first letter. 101 div 40 is 2, so the word starts on the
// third line (letters 80 to 119), which is what the planted-row check looks for.
constexpr int kPlantStart = 101;
// Gap between planted letters. With seven letters the word takes indices 101, 108, … 143, inside
// the 800 generated, and a result row lists this value as its skip.
constexpr int kPlantSkip = 7;

// A text of pseudo-random letters of alphabet, in words of five and lines of forty letters,
// with word planted at kPlantStart every kPlantSkip letters.
std::string PlantedSource(const std::string& alphabet, const std::string& word) {
    // Letters are generated first and spacing is added afterwards, so kPlantStart and kPlantSkip
    // count letters only, not spaces or newlines.
    std::string letters;
    // A fixed seed gives the same text on every run, so the planted sequence and the engine's rows
    // can be compared run after run.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 800; ++i) {
        // Unsigned 32-bit arithmetic wraps, so the step never overflows into undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        // Takes the higher bits of the seed, reduced modulo the alphabet's size, so every letter
        // drawn comes from alphabet.
        letters.push_back(alphabet[(seed >> 16) % alphabet.size()]);
    }
    // Overwrites random letters in place. The word must fit, which means kPlantStart + (size - 1)
    // * kPlantSkip must be under 800.
    for (size_t i = 0; i < word.size(); ++i)
        letters[kPlantStart + i * kPlantSkip] = word[i];
    std::string source;
    for (size_t i = 0; i < letters.size(); ++i) {
        source.push_back(letters[i]);
        // A newline follows every 40th letter and a space every other 5th. At i = 39 the first
        // test wins, so a line never ends with a space as well.
        source += (i + 1) % 40 == 0 ? "\n" : (i + 1) % 5 == 0 ? " " : "";
    }
    return source;
}

// The keys that type each of the word's characters through the text's key map.
QString KeysFor(const ImportedText& text, const std::string& word) {
    // For each character, keys 33 to 126 are searched and the lowest one that the key map turns
    // into it is taken. A character with no key adds nothing, which shortens the typed word.
    QString keys;
    for (const char c : word)
        for (int key = 33; key < 127; ++key)
            if (text.keyMap[static_cast<size_t>(key)] == static_cast<std::uint8_t>(c)) {
                keys += QChar(key);
                break;
            }
    return keys;
}

// Search client that only records results, in the order the engine reports them. Progress and
// completion callbacks are ignored.
class Collector : public SearchClient {
public:
    void OnResult(const ElsResult& result) override { results.push_back(result); }
    void OnWordsScanned() override {}
    void OnSearchDone(int) override {}
    std::vector<ElsResult> results;
};

// The rows the engine gives for the imported text with these options and words.
QList<QStringList> EngineRows(const ImportedChoice& choice, SearchOptions options,
                              std::vector<SearchWord> words) {
    // Builds the same line index and search parameters the window would, from the imported text's
    // base path. If any step fails, the empty list returned cannot equal a list with rows.
    LineIndex lines;
    const std::string base = choice.basePath.string();
    const auto id = ImportedFileId(choice.basePath.parent_path(), choice.text);
    if (!lines.Open(base + kLineIndexExtension) || !id)
        return {};
    Collector collector;
    CWordSearch engine;
    engine.SetClient(&collector);
    // Points the engine at the text's letter stream and passes the options, the word count, the
    // line index, the text's id and its code characters.
    if (!engine.SetSearchParam(
            base + kLetterStreamExtension,
            SearchParamsFor(options, words.size(), &lines, *id, choice.text.codeChars.data())))
        return {};
    for (SearchWord& word : words)
        engine.AddWord(word);
    // Run starts the search and Wait must also succeed. Only then are all results in the
    // collector.
    if (!engine.Run() || !engine.Wait())
        return {};
    QList<QStringList> rows;
    for (size_t i = 0; i < collector.results.size(); ++i) {
        // Each result is formatted with its arrival index, the way the window fills its list, so
        // cells can be compared text for text.
        const ElsResultRow row = FormatElsResultRow(collector.results[i], static_cast<int>(i));
        // Column order here (location, proximity, line, skips) must match the result list's
        // columns for the comparison in the test to hold.
        rows.append({QString::fromStdString(row.location), QString::fromStdString(row.proximity),
                     QString::fromStdString(row.line), QString::fromStdString(row.skips)});
    }
    return rows;
}

// Reads Cell, the whole stored text, not the elided text, so the comparison does not depend on
// column widths.
QList<QStringList> ListRows(const ReportList& list) {
    QList<QStringList> rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < list.ColumnCount(); ++c)
            cells << list.Cell(row, c);
        rows.append(cells);
    }
    return rows;
}

} // namespace

// init and cleanup run around every test function, so each one starts a new application over
// freshly imported texts.
class SearchElsImpViewTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;
    // Row 0: English (left to right), row 1: Hebrew (right to left).
    const std::string englishWord = "planted";
    // Bytes of the word in reading order. The window shows it reversed for drawing.
    const std::string hebrewWord = "\xEE\xF9\xE4\xF8\xE1"; // reading order
    // Filled by init in this order. An index into it is also the row chosen in the selection
    // dialog.
    std::vector<ImportedText> texts;

    QMdiArea* Workspace() const { return app->MainFrame()->Workspace(); }

    // Runs the command; the dialog that opens first is answered by choosing row (or Cancel
    // when row is -1).
    CSearchELSImpView* OpenWindow(int row) {
        // The command shows a modal dialog and does not return until it closes. The answer
        // therefore comes from a timer that polls every 10 ms while the dialog's own event loop
        // runs.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&answer, row] {
            auto* dialog = qobject_cast<CSelectImportedFileDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stops before clicking so the dialog is answered once, even if another modal widget
            // follows.
            answer.stop();
            if (row < 0) {
                QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
                return;
            }
            dialog->List()->SelectRow(row);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        answer.start();
        app->MainFrame()->RunCommand(ID_SEARCH_IMPORTED_ELS);
        // Once the command returns, the new view is the active subwindow. A null result means no
        // window of this type is active.
        QMdiSubWindow* active = Workspace()->activeSubWindow();
        return active ? qobject_cast<CSearchELSImpView*>(active->widget()) : nullptr;
    }

    // Types the word through the text's keys and adds it with the button.
    void TypeAndAdd(CSearchELSImpView* view, const std::string& word) {
        // Keys come from the text's key map, so the input field produces the text's own letters,
        // as a user typing would.
        QTest::keyClicks(view->Input(), KeysFor(view->Text().text, word));
        QTest::mouseClick(view->AddButton(), Qt::LeftButton);
    }

    bool SearchToTheEnd(CSearchELSView* view) {
        // The spy is made before the click, so a search that finishes at once is still recorded.
        // wait returns false on timeout.
        QSignalSpy finished(view, &CSearchELSView::searchFinished);
        QTest::mouseClick(view->BeginButton(), Qt::LeftButton);
        return finished.wait(kSearchTimeoutMs);
    }

private slots:
    void init() {
        // Settings are reset before the fixture is created, so no test sees options saved by an
        // earlier one.
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        // Without a corpus every test function is skipped. cleanup then finds app null.
        if (!fixture->HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        app = fixture->Start();
        QVERIFY(app);
        const std::filesystem::path folder = app->files->ImportsFolder();
        // Both texts go through the real import into the application's imports folder, one per
        // language, each with its own word planted.
        texts = {test::ImportText(folder, "Planted English",
                                  PlantedSource("abcdefghijklmnopqrstuvwxyz", englishWord),
                                  EnglishLanguage()),
                 test::ImportText(folder, "Planted Hebrew",
                                  PlantedSource("\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEB\xEC"
                                                "\xEE\xF0\xF1\xF2\xF4\xF6\xF7\xF8\xF9\xFA",
                                                hebrewWord),
                                  HebrewLanguage())};
        QVERIFY(!texts[0].baseName.empty() && !texts[1].baseName.empty());
        // The data-driven test relies on text 0 reading left to right and text 1 right to left.
        QVERIFY(texts[1].RightToLeft() && !texts[0].RightToLeft());
    }

    void cleanup() {
        // The application is exited and released before the fixture that it was started from.
        if (app)
            app->ExitInstance();
        app.reset();
        fixture.reset();
    }

    void cancelledChoiceOpensNoWindow() {
        const int before = static_cast<int>(Workspace()->subWindowList().size());
        // Row -1 makes the timer press Cancel, so the command must add no subwindow and post no
        // message.
        QVERIFY(!OpenWindow(-1));
        QCOMPARE(static_cast<int>(Workspace()->subWindowList().size()), before);
        QVERIFY(fixture->messages.isEmpty());
    }

    void findsThePlantedWordAndOpensItsMatrix_data() {
        QTest::addColumn<int>("text");
        // The row value is both the index into texts and the dialog row chosen.
        QTest::newRow("left to right") << 0;
        QTest::newRow("right to left") << 1;
    }
    void findsThePlantedWordAndOpensItsMatrix() {
        QFETCH(int, text);
        const std::string& word = text == 0 ? englishWord : hebrewWord;
        CSearchELSImpView* view = OpenWindow(text);
        QVERIFY(view);
        QCOMPARE(view->TitleField()->text(),
                 QString(text == 0 ? "Planted English" : "Planted Hebrew"));

        TypeAndAdd(view, word);
        QCOMPARE(view->WordList()->Count(), 1);
        QCOMPARE(view->WordList()->WordAt(0).word, word);
        // Adding the word empties the input field for the next word.
        QVERIFY(view->Input()->Text().empty());
        // A left-to-right word is shown as typed, a right-to-left one reversed.
        const QString shown = view->WordList()->model()->index(0, 0).data().toString();
        QCOMPARE(shown, text == 0 ? InDrawingOrder(QString::fromStdString(word))
                                  : HebrewReadingText(word));

        QVERIFY(SearchToTheEnd(view));
        const QList<QStringList> rows = ListRows(*view->ResultList());
        // The window's rows must equal the engine's own for the same text, options and words, cell
        // for cell and in the same order.
        QCOMPARE(rows, EngineRows(view->Text(), view->Options(), view->WordList()->Words()));
        // The planted sequence, on the third line of forty letters.
        int planted = -1;
        // When several rows match, the last one is kept. A match needs the third line and a skip
        // of kPlantSkip.
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row][0].startsWith("3:") && rows[row][3] == QString::number(kPlantSkip))
                planted = row;
        QVERIFY2(planted >= 0, "the planted word is listed");

        const QRect cell = view->ResultList()->RowRect(planted);
        // A double click is a press, a release and the double-click press.
        QTest::mouseClick(view->ResultList()->viewport(), Qt::LeftButton, {}, cell.center());
        // The single click first selects the row, as a real double click would. The double-click
        // event then activates it.
        QTest::mouseDClick(view->ResultList()->viewport(), Qt::LeftButton, {}, cell.center());
        // Polls until the matrix view is active, since it may open after the event has been
        // handled.
        QTRY_VERIFY(qobject_cast<CDisplayViewELS*>(Workspace()->activeSubWindow()->widget()));
        auto* matrixFrame = qobject_cast<CChildFrame*>(Workspace()->activeSubWindow());
        QVERIFY(matrixFrame);
        auto* doc = qobject_cast<CTavlonDoc*>(matrixFrame->Document());
        // The matrix shares the search window's document, and the checks below read the imported
        // text's settings from it.
        QVERIFY(doc && doc == view->Frame().Document());
        const ImportedText& imported = texts[static_cast<size_t>(text)];
        QCOMPARE(doc->importedText, 1);
        // The two direction flags are complements: text 1 sets rightToLeft, text 0 sets
        // leftToRight.
        QCOMPARE(doc->rightToLeft, text);
        QCOMPARE(doc->leftToRight, 1 - text);
        QCOMPARE(doc->font.FaceName(), imported.font.FaceName());
        QCOMPARE(int(doc->font.lfCharSet), int(imported.font.lfCharSet));
        QVERIFY(doc->letterMap == imported.codeChars);
        QVERIFY(doc->sourceMap == imported.charMap);
        QCOMPARE(doc->importedPath,
                 QString::fromStdString(
                     ImportedBasePath(app->files->ImportsFolder(), imported.baseName).string()));
    }

    void oneLetterWordIsRefusedAndTheFieldEmptied() {
        CSearchELSImpView* view = OpenWindow(0);
        QVERIFY(view);
        QTest::keyClicks(view->Input(), "p");
        // Return adds the word just as the button does, and a one-letter word brings this exact
        // message.
        QTest::keyClick(view->Input(), Qt::Key_Return);
        QCOMPARE(fixture->messages, QStringList{"Word must consist of at least 2 characters"});
        QVERIFY(view->Input()->Text().empty());
        QCOMPARE(view->WordList()->Count(), 0);
    }

    void optionsOfferTheEntireRangeOnly() {
        CSearchELSImpView* view = OpenWindow(0);
        QVERIFY(view);
        QStringList items;
        // Starts true, so if the dialog is never found, both the empty item list and this flag
        // fail the checks.
        bool enabled = true;
        // A zero-time timer runs inside the options dialog's modal loop. It reads the range box
        // and rejects the dialog.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<ElsOptionsDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (int i = 0; i < dialog->RangeBox()->count(); ++i)
                items << dialog->RangeBox()->itemText(i);
            enabled = dialog->RangeBox()->isEnabled();
            dialog->reject();
        });
        view->OpenOptions();
        QCOMPARE(items, QStringList{"Entire Range"});
        QVERIFY(!enabled);
        // With only the entire range offered, both range bounds stay 0.
        QCOMPARE(view->Options().rangeStart, 0u);
        QCOMPARE(view->Options().rangeEnd, 0u);
    }

    // Saved words carry the language's font: the Hebrew text's window refuses them, the
    // English text's window loads them back.
    void savedWordsKeepTheLanguagesFont() {
        const QString saved = fixture->Home() + "/words.sav";
        CSearchELSImpView* english = OpenWindow(0);
        QVERIFY(english);
        TypeAndAdd(english, englishWord);
        // Replaces the file dialog, so saving and loading use this path. The bool argument is
        // ignored.
        english->chooseFile = [&](bool) { return saved; };
        english->OnCommand(ID_SAVE_SEARCH_WORDS);
        QVERIFY(fixture->messages.isEmpty());

        CSearchELSImpView* hebrew = OpenWindow(1);
        QVERIFY(hebrew);
        hebrew->chooseFile = [&](bool) { return saved; };
        hebrew->OnCommand(ID_LOAD_SEARCH_WORDS);
        const std::string_view mismatch = SavedWordsMessage(SavedWordsStatus::FontMismatch);
        // The load is refused with exactly one message, the one for a font mismatch, and no word
        // is added.
        QCOMPARE(fixture->messages,
                 QStringList{QString::fromLatin1(mismatch.data(), int(mismatch.size()))});
        QCOMPARE(hebrew->WordList()->Count(), 0);

        // The English window's chooser still returns the same file, so clearing first shows that
        // the word really came back from it.
        english->WordList()->Clear();
        english->OnCommand(ID_LOAD_SEARCH_WORDS);
        QCOMPARE(english->WordList()->Count(), 1);
        QCOMPARE(english->WordList()->WordAt(0).word, englishWord);
    }

    // Words of an imported Hebrew text share the Bible's font; the Bible's window takes them
    // with a range of its own, not the imported window's "whole text".
    void hebrewTextWordsLoadIntoTheBibleWindow() {
        const QString saved = fixture->Home() + "/hebrew.sav";
        CSearchELSImpView* imported = OpenWindow(1);
        QVERIFY(imported);
        TypeAndAdd(imported, hebrewWord);
        imported->chooseFile = [&](bool) { return saved; };
        imported->OnCommand(ID_SAVE_SEARCH_WORDS);

        // The Bible search opens without a selection dialog, so no answering timer is needed.
        app->MainFrame()->RunCommand(ID_SEARCH_ELS);
        auto* bible = qobject_cast<CSearchELSView*>(Workspace()->activeSubWindow()->widget());
        QVERIFY(bible && !bible->Imported());
        bible->chooseFile = [&](bool) { return saved; };
        bible->OnCommand(ID_LOAD_SEARCH_WORDS);
        QVERIFY(fixture->messages.isEmpty());
        QCOMPARE(bible->WordList()->Count(), 1);
        QCOMPARE(bible->WordList()->WordAt(0).word, hebrewWord);
        // Expected bounds come from the corpus ranges, not the imported window's zeros.
        const SearchOptions expected(app->files->Tables().corpusRanges);
        QCOMPARE(bible->Options().entireRangeOnly, 0);
        QCOMPARE(bible->Options().reverseForDisplay, 1);
        QCOMPARE(bible->Options().rangeStart, expected.rangeStart);
        QCOMPARE(bible->Options().rangeEnd, expected.rangeEnd);
    }

    void exportNamesTheText() {
        CSearchELSImpView* view = OpenWindow(0);
        QVERIFY(view);
        TypeAndAdd(view, englishWord);
        QVERIFY(SearchToTheEnd(view));
        // Export is checked as enabled only after a search has filled the list.
        QVERIFY(view->IsCommandEnabled(ID_EXPORT_RESULTS));
        QUrl opened;
        // Captures the report's URL in place of opening it in a viewer.
        view->openReport = [&](const QUrl& url) {
            opened = url;
            return true;
        };
        view->OnCommand(ID_EXPORT_RESULTS);
        QVERIFY(opened.isLocalFile());
        // Reads the whole report as bytes to search for the title and a location.
        std::ifstream in(opened.toLocalFile().toStdString(), std::ios::binary);
        std::stringstream report;
        report << in.rdbuf();
        QVERIFY(report.str().find("Planted English") != std::string::npos);
        // Needs at least one result row, which the planted word provides.
        const QString location = view->ResultList()->Cell(0, 0);
        QVERIFY(report.str().find(location.toStdString()) != std::string::npos);
    }
};

// Generates main, which creates the application object and runs every private slot in order.
QTEST_MAIN(SearchElsImpViewTest)
#include "search_els_imp_view_test.moc"
