// The dictionary window: typed translations added and stored in drawing order, delete, sorting by
// either column, repeats dropped on load, a damaged or unreadable file left as it is, "Send to
// Window" into the ELS search window, and the import command with each of its messages.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/dictionary_commands.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/message_box.h"
#include "gui/dictionary/dictionary_dlg.h"
#include "gui/els/search_els_view.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/help/help_window.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list_box.h"

#include "hebrew/dictionary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal in the checks below.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds file contents through the same encoder the dictionary uses, so the expected bytes follow
// the real format instead of being spelled out by hand.
QByteArray Encoded(const std::vector<DictionaryEntry>& entries) {
    return QByteArray::fromStdString(EncodeDictionary(entries));
}

// Finds a push button by its exact label; qFatal aborts the run if none matches, so a renamed
// button fails loudly instead of clicking nothing.
QPushButton* Button(QWidget* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    qFatal("no button %s", qPrintable(text));
}

// Clicks the middle of the column's header section, in viewport coordinates, which is where the
// header takes mouse input.
void ClickHeader(ReportList* list, int column) {
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Collects one column top to bottom in the list's current order, so the checks see sorting and
// deletion as shown.
QStringList Column(const ReportList* list, int column) {
    QStringList cells;
    for (int row = 0; row < list->RowCount(); ++row)
        cells << list->Cell(row, column);
    return cells;
}

// A dictionary window on its own, over a file in a temporary folder.
struct Desk {
    // Removed with its contents when the Desk goes out of scope, so each test starts from a fresh
    // folder.
    QTemporaryDir dir;
    // Passed to the dialog by address; the dialog writes its own Hebrew field here when that field
    // becomes active, and the send tests read it.
    QPointer<CHebInputWnd> slot;
    // Guarded pointer: it becomes null once the close deletes the dialog, which the
    // QTRY_VERIFY(!desk.dialog) checks rely on.
    QPointer<CDictionaryDlg> dialog;

    // Empty unless a test points the dialog somewhere else, as the failed-save test does.
    QString file;
    QString File() const { return file.isEmpty() ? dir.filePath("diction.ehd") : file; }
    // The window deletes itself on close, so a test's close path ends with desk.dialog null.
    CDictionaryDlg* Open() {
        dialog = new CDictionaryDlg(File().toStdString(), &slot);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }
    // Deletes a dialog the test left open; when the close already deleted it the pointer is null
    // and delete does nothing.
    ~Desk() { delete dialog.data(); }
};

} // namespace

// Each slot is one Qt Test case; a slot ending in _data supplies the rows for the slot of the same
// name.
class DictionaryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::GuiTestEnv> env;

private slots:
    // The GUI environment is built once and shared by every case.
    void initTestCase() { env = std::make_unique<test::GuiTestEnv>(); }

    // Enter in either field adds, like the button; both closing ways keep the list.
    void addedTranslationIsStoredInDrawingOrderWhenClosed_data() {
        // Each row closes the window a different way; the stored bytes must be the same in both.
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("close box") << false;
        QTest::newRow("Escape") << true;
    }
    void addedTranslationIsStoredInDrawingOrderWhenClosed() {
        QFETCH(bool, byEscape);
        Desk desk;
        CDictionaryDlg* dialog = desk.Open();
        // Keys go through the Hebrew field's own mapping, so the typed Latin letters become Hebrew
        // bytes.
        QTest::keyClicks(dialog->HebrewField(), "tcd");
        QTest::keyClicks(dialog->EnglishBox(), "father");
        QTest::keyClick(dialog->EnglishBox(), Qt::Key_Return);
        QCOMPARE(dialog->List()->RowCount(), 1);
        QCOMPARE(dialog->List()->Cell(0, 0), QString("father"));
        QCOMPARE(QByteArray::fromStdString(dialog->Entries()[0].hebrew),
                 QByteArray("\xE0\xE1\xE2"));
        // A successful add clears both fields, ready for the next translation.
        QVERIFY(dialog->EnglishBox()->text().isEmpty());
        QVERIFY(dialog->HebrewField()->Text().empty());

        QTest::keyClicks(dialog->HebrewField(), "b");
        QTest::keyClick(dialog->HebrewField(), Qt::Key_Return); // nothing checked: no English
        // The second row has no English.
        QCOMPARE(dialog->List()->RowCount(), 2);

        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QVERIFY(dialog->close());
        // QTRY because a delete-on-close dialog is removed later from the event loop, not inside
        // close().
        QTRY_VERIFY(!desk.dialog);
        // Thirty bytes: a leading word, then for each entry a 4-byte little-endian length with the
        // English bytes, then a length with the Hebrew bytes. The Hebrew here runs in the reverse
        // of the order it was typed.
        QCOMPARE(ReadBytes(desk.File()),
                 QByteArray("\x01\0\0\0\x06\0\0\0father\x03\0\0\0\xE2\xE1\xE0"
                            "\0\0\0\0\x01\0\0\0\xF0",
                            30));
    }

    void deleteRemovesTheCurrentRow() {
        Desk desk;
        QVERIFY(WriteBytes(desk.File(),
                           Encoded({{"\xE0", "one"}, {"\xE1", "two"}, {"\xE2", "three"}})));
        CDictionaryDlg* dialog = desk.Open();
        // No row is current after loading, so the first Delete must leave all three entries.
        QCOMPARE(dialog->List()->FocusRow(), -1);
        QTest::mouseClick(Button(dialog, "Delete Translation"), Qt::LeftButton);
        QCOMPARE(dialog->List()->RowCount(), 3);

        dialog->List()->SelectRow(1);
        QTest::mouseClick(Button(dialog, "Delete Translation"), Qt::LeftButton);
        QCOMPARE(Column(dialog->List(), 0), QStringList({"one", "three"}));
        QVERIFY(dialog->close());
        // Closing rewrites the file from the list, so the deleted middle entry is gone from disk
        // too.
        QCOMPARE(ReadBytes(desk.File()), Encoded({{"\xE0", "one"}, {"\xE2", "three"}}));
    }

    // English by its bytes (capitals first); Hebrew by the first letter typed, which is the
    // last byte stored.
    void headerClickSortsByThatColumn() {
        Desk desk;
        const std::vector<DictionaryEntry> entries = {
            {"\xE1\xE0", "blessing"}, // drawn aleph-bet: first in drawing order
            {"\xE0\xE2", "Zion"},
            {"\xE2\xE1", "apple"},
        };
        QVERIFY(WriteBytes(desk.File(), Encoded(entries)));
        CDictionaryDlg* dialog = desk.Open();
        // Header clicks need real geometry, which exists only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        ClickHeader(dialog->List(), 0);
        // A capital letter's byte is below every lowercase byte, so "Zion" sorts before "apple".
        QCOMPARE(Column(dialog->List(), 0), QStringList({"Zion", "apple", "blessing"}));
        ClickHeader(dialog->List(), 1);
        QCOMPARE(Column(dialog->List(), 0), QStringList({"Zion", "blessing", "apple"}));
        // A second click on the same header gives the same ascending order; headers never toggle
        // direction.
        ClickHeader(dialog->List(), 1); // ascending again, not reversed
        QCOMPARE(Column(dialog->List(), 0), QStringList({"Zion", "blessing", "apple"}));
    }

    void repeatIgnoringCaseIsDroppedOnLoad() {
        Desk desk;
        QVERIFY(WriteBytes(desk.File(),
                           Encoded({{"\xE0", "Father"}, {"\xE1", "fATHER"}, {"\xE2", "mother"}})));
        CDictionaryDlg* dialog = desk.Open();
        // The first spelling is kept and later ones dropped, whatever their case.
        QCOMPARE(Column(dialog->List(), 0), QStringList({"Father", "mother"}));
        // Dropping repeats is not reported as a load problem.
        QVERIFY(dialog->LoadReport().isEmpty());
    }

    void fileNotReadWholeIsReportedAndLeftAsItIs_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("damaged tail") << false;
        QTest::newRow("folder in its place") << true;
    }
    void fileNotReadWholeIsReportedAndLeftAsItIs() {
        QFETCH(bool, folder);
        Desk desk;
        // One whole entry followed by a length field that claims nine bytes while only two follow.
        const QByteArray damaged = Encoded({{"\xE0", "one"}}) + QByteArray("\x09\0\0\0ab", 6);
        // Either a file with a cut-off tail or a folder where the file should be.
        QVERIFY(folder ? QDir(desk.dir.path()).mkdir("diction.ehd")
                       : WriteBytes(desk.File(), damaged));
        CDictionaryDlg* dialog = desk.Open();
        QVERIFY(dialog->LoadReport().contains("diction.ehd"));
        // The whole entry before the damage still loads; a folder gives an empty list.
        QCOMPARE(dialog->List()->RowCount(), folder ? 0 : 1);
        QTest::keyClicks(dialog->EnglishBox(), "two");
        dialog->AddTranslation();
        QVERIFY(dialog->close());
        QTRY_VERIFY(!desk.dialog);
        // Although a translation was added, closing must not overwrite what could not be read
        // whole.
        if (folder)
            QVERIFY(QFileInfo(desk.File()).isDir());
        else
            QCOMPARE(ReadBytes(desk.File()), damaged);
    }

    // A file that cannot be written: the window asks, stays open on No, closes on Yes.
    void failedSaveAsksBeforeClosingWithoutSaving() {
        Desk desk;
        // "plain" is a regular file, so nothing can be created beneath it and the save fails.
        QVERIFY(WriteBytes(desk.dir.filePath("plain"), "not a folder"));
        desk.file = desk.dir.filePath("plain/diction.ehd");
        CDictionaryDlg* dialog = desk.Open();
        QTest::keyClicks(dialog->EnglishBox(), "two");
        dialog->AddTranslation();
        QStringList asked;
        bool answer = false;
        // The hook stands in for the Yes/No box, records each question and returns the current
        // answer.
        SetQuestionHook([&](const QString& text) {
            asked << text;
            return answer;
        });
        // No keeps the window open, so close() reports failure.
        QVERIFY(!dialog->close());
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains("plain/diction.ehd"));
        QVERIFY(asked[0].contains("without saving"));
        answer = true;
        QVERIFY(dialog->close());
        SetQuestionHook({});
        QTRY_VERIFY(!desk.dialog);
        // Each close attempt asks again; the answer is not remembered.
        QCOMPARE(asked.size(), 2);
    }

    void sendWithoutAnEarlierHebrewWindowDoesNothing() {
        Desk desk;
        // A Hebrew window that exists but was never active before the dictionary, so it must not
        // become the send target.
        CHebInputWnd other;
        CDictionaryDlg* dialog = desk.Open();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Once the dictionary is active, its own Hebrew field is the active Hebrew input, leaving
        // no earlier window to send to.
        QTRY_COMPARE(desk.slot.data(), dialog->HebrewField());
        QTest::keyClicks(dialog->HebrewField(), "tc");
        dialog->AddTranslation();
        dialog->List()->SelectRow(0);
        QTest::mouseClick(Button(dialog, "Send to Window"), Qt::LeftButton);
        QVERIFY(!dialog->SendTarget());
        QVERIFY(other.Text().empty());
    }

    // The ELS window active before the dictionary receives the word, final letters made
    // regular, and adds it to its words as Enter in its field would.
    void sendPutsTheWordIntoTheSearchWindowThatWasActive() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        frame->RunCommand(ID_SEARCH_ELS);
        QMdiSubWindow* window = frame->Workspace()->activeSubWindow();
        auto* view = window ? qobject_cast<CSearchELSView*>(window->widget()) : nullptr;
        QVERIFY(view);
        // The frame must be active with the ELS view in front before the dictionary opens, so that
        // view is the remembered target.
        QVERIFY(QTest::qWaitForWindowActive(frame));

        frame->RunCommand(ID_DICTIONARY);
        auto* dialog = qobject_cast<CDictionaryDlg*>(app->dictionaryDialog.data());
        QVERIFY(dialog);
        // A second command reuses the open dictionary instead of creating another.
        frame->RunCommand(ID_DICTIONARY); // one at most
        QCOMPARE(frame->findChildren<CDictionaryDlg*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_COMPARE(app->activeHebInput.data(), dialog->HebrewField());

        QTest::keyClicks(dialog->HebrewField(), "akuo"); // shalom, ending in final mem
        QTest::keyClicks(dialog->EnglishBox(), "peace");
        // Key_Enter, the keypad key, adds like Key_Return in the first test.
        QTest::keyClick(dialog->EnglishBox(), Qt::Key_Enter);
        dialog->List()->SelectRow(0);
        QTest::mouseClick(Button(dialog, "Send to Window"), Qt::LeftButton);
        const std::vector<SearchWord> words = view->WordList()->Words();
        QCOMPARE(words.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(words[0].word), QByteArray("\xF9\xEC\xE5\xEE"));
        // The search view's input field is empty afterwards.
        QVERIFY(view->Input()->Text().empty());

        // F1 in the dictionary opens its own page.
        // (A tool window counts as active while its main window is, so wait for the real one.)
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTest::keyClick(dialog, Qt::Key_F1);
        QVERIFY(HelpWindow::Instance());
        QCOMPARE(HelpWindow::Instance()->Browser()->source(), QUrl("qrc:/help/dictionary.html"));

        // Exit keeps the dictionary's list.
        frame->RunCommand(ID_APP_EXIT);
        // Exit closes the dictionary, and that close writes the list to the file in the fixture's
        // home folder.
        QTRY_VERIFY(!app->dictionaryDialog);
        QCOMPARE(ReadBytes(QDir(fixture.Home()).filePath("diction.ehd")),
                 Encoded({{"\xF9\xEC\xE5\xED", "peace"}}));
        app->ExitInstance();
    }

    void importShowsWhyItRefuses_data() {
        // The value "missing" is a marker: the chosen file is then not written at all.
        QTest::addColumn<QByteArray>("imported"); // "missing": no such file
        QTest::addColumn<bool>("localIsFolder");
        QTest::addColumn<QString>("message");
        const QByteArray good = Encoded({{"\xE0", "one"}});
        QTest::newRow("version 2")
            << QByteArray("\x02\0\0\0", 4) << false << "Unable to import. Unmatching versions.";
        QTest::newRow("empty file")
            << QByteArray() << false << "Unable to import. Unmatching versions.";
        QTest::newRow("no such file")
            << QByteArray("missing") << false << "Problem opening imported dictionary";
        // With a folder where the local dictionary belongs, the imported file is good but cannot
        // be appended.
        QTest::newRow("local cannot be made") << good << true << "Problem opening local dictionary";
    }
    void importShowsWhyItRefuses() {
        QFETCH(QByteArray, imported);
        QFETCH(bool, localIsFolder);
        QFETCH(QString, message);
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        auto app = fixture.Start();
        QVERIFY(app);
        QTemporaryDir source;
        const QString chosen = source.filePath("other.ehd");
        if (imported != "missing")
            QVERIFY(WriteBytes(chosen, imported));
        const QString local = QDir(fixture.Home()).filePath("diction.ehd");
        if (localIsFolder)
            QVERIFY(QDir(fixture.Home()).mkdir("diction.ehd"));
        else
            QVERIFY(WriteBytes(local, Encoded({{"\xE1", "two"}})));
        const QByteArray before = ReadBytes(local);
        // Replaces the file dialog so the command picks this path; it is reset right after so
        // later cases get the normal chooser.
        SetDictionaryFileChooser([chosen](QWidget*) { return chosen; });
        app->MainFrame()->RunCommand(ID_IMPORT_DICTIONARY);
        SetDictionaryFileChooser({});
        // Exactly one message per refusal, with the expected text.
        QCOMPARE(fixture.messages, QStringList({message}));
        // A refused import leaves the local dictionary byte for byte as it was.
        QCOMPARE(ReadBytes(local), before);
        app->ExitInstance();
    }

    // The entries go to the end of the file, and an open window lists them so its close keeps
    // them (without the one whose English it holds already).
    void importAppendsAndTheOpenWindowKeepsTheEntries() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        auto app = fixture.Start();
        QVERIFY(app);
        const QString local = QDir(fixture.Home()).filePath("diction.ehd");
        QVERIFY(WriteBytes(local, Encoded({{"\xE0", "one"}})));
        QTemporaryDir source;
        const QString chosen = source.filePath("other.ehd");
        QVERIFY(WriteBytes(chosen, Encoded({{"\xE1", "two"}, {"\xE2", "ONE"}})));
        SetDictionaryFileChooser([chosen](QWidget*) { return chosen; });

        app->MainFrame()->RunCommand(ID_IMPORT_DICTIONARY);
        // Import appends raw entries, including "ONE", which repeats "one" ignoring case.
        QCOMPARE(ReadBytes(local), Encoded({{"\xE0", "one"}, {"\xE1", "two"}, {"\xE2", "ONE"}}));

        app->MainFrame()->RunCommand(ID_DICTIONARY);
        auto* dialog = qobject_cast<CDictionaryDlg*>(app->dictionaryDialog.data());
        QVERIFY(dialog);
        // Loading drops "ONE" as a repeat of "one".
        QCOMPARE(Column(dialog->List(), 0), QStringList({"one", "two"}));
        // Ends in a cut-off translation: the whole ones are taken, and the user is told.
        QVERIFY(WriteBytes(chosen, Encoded({{"\xE3", "three"}, {"\xE4", "Two"}}) +
                                       QByteArray("\x05\0\0", 3)));
        app->MainFrame()->RunCommand(ID_IMPORT_DICTIONARY);
        SetDictionaryFileChooser({});
        // The open window takes the new "three" but drops "Two" as a repeat of "two".
        QCOMPARE(Column(dialog->List(), 0), QStringList({"one", "two", "three"}));
        QVERIFY(dialog->close());
        // The window's close rewrites the file from its list, so "ONE" and "Two" are no longer in
        // it.
        QCOMPARE(ReadBytes(local), Encoded({{"\xE0", "one"}, {"\xE1", "two"}, {"\xE3", "three"}}));
        // The first import was silent; only the cut-off one produced a message.
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY(fixture.messages[0].contains("damaged"));
        app->ExitInstance();
    }
};

QTEST_MAIN(DictionaryTest)
#include "dictionary_test.moc"
