// A damaged library and texts whose files are gone, as the desktop program meets them: the
// repair question where the library is first read ("Select Imported File", the import
// command), and a missing text shown, refused for a search and removed in the dialog.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"
#include "gui/support/imported_texts.h"

#include "gui/app/main_frame.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/message_box.h"
#include "gui/frame/commands.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/library_repair.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "files/program_files.h"
#include "import/builtin_languages.h"
#include "import/import_index.h"
#include "import/imported_files.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

namespace fs = std::filesystem;

// Gives column 0 of each row, from top to bottom.
QStringList Titles(const ReportList& list) {
    QStringList titles;
    for (int row = 0; row < list.RowCount(); ++row)
        titles << list.Cell(row, 0);
    return titles;
}

// The copies of damaged libraries beside the library file.
std::vector<fs::path> Copies(const fs::path& folder) {
    // rfind(prefix, 0) == 0 is a test for a name that starts with the prefix.
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("index.imp.damaged-", 0) == 0)
            copies.push_back(e.path());
    return copies;
}

// The file is read in binary, so the bytes compare exactly with EncodeImportIndex output.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating replaces the whole library file with the given bytes.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

class LibraryRepairTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // The QTemporaryDir removes its folder when cleanup() resets it.
    std::unique_ptr<QTemporaryDir> dir;
    fs::path folder; // the library folder
    // Filled by init() as Alpha, Beta, Gamma. The expected library bytes are built from these with
    // EncodeImportIndex.
    std::vector<ImportedText> texts;
    // Every question text is recorded, and each question gets the current answer.
    QStringList questions;
    QStringList messages;
    bool answer = true;

    fs::path IndexPath() const { return folder / kImportIndexFile; }

    // The library with a few stray bytes after its records: the texts stay readable.
    std::string Damage() {
        // The length 3 is needed because the bytes contain NULs. Without it, the string would stop
        // at the first NUL and only one byte would be appended.
        const std::string damaged = Read(IndexPath()) + std::string("\x05\0\0", 3);
        Write(IndexPath(), damaged);
        return damaged;
    }

    // Also called after the application starts in importCommandOffersTheRepairFirst, so the hooks
    // in force there are this object's.
    void Hook() {
        SetQuestionHook([this](const QString& text) {
            questions << text;
            return answer;
        });
        SetMessageHook([this](const QString& text) { messages << text; });
    }

private slots:
    // Each test gets a new library folder holding three English texts, with every question
    // answered yes.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        folder = fs::path(dir->path().toStdString()) / kImportsFolder;
        texts.clear();
        for (const char* title : {"Alpha", "Beta", "Gamma"})
            texts.push_back(test::ImportText(folder, title, std::string(title) + " words\n",
                                             EnglishLanguage()));
        for (const ImportedText& text : texts)
            QVERIFY(!text.baseName.empty());
        questions.clear();
        messages.clear();
        answer = true;
        Hook();
    }

    void cleanup() {
        SetQuestionHook({});
        SetMessageHook({});
        dir.reset();
    }

    void yesRepairsTheLibraryBeforeItIsListed() {
        const std::string damaged = Damage();
        ImportIndex before;
        // The damaged library still loads. Its Damage() value, with the count 3, gives the
        // question text the dialog must ask.
        QVERIFY(before.Load(IndexPath()));
        {
            // The question is asked while the dialog is being built, before any row is shown.
            CSelectImportedFileDlg dialog(IndexPath());
            QCOMPARE(questions, QStringList{LibraryRepairQuestion(before.Damage(), 3)});
            QCOMPARE(Titles(*dialog.List()), (QStringList{"Alpha", "Beta", "Gamma"}));
            const std::vector<fs::path> copies = Copies(folder);
            // Exactly one copy is kept, holding the damaged bytes. The single message names that
            // copy's path.
            QCOMPARE(copies.size(), size_t(1));
            QCOMPARE(Read(copies[0]), damaged);
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains("repaired") &&
                         messages[0].contains(QString::fromStdString(copies[0].string())),
                     qPrintable(messages[0]));
            // After the repair, the file equals a fresh encoding of the three texts, without the
            // stray bytes.
            QCOMPARE(Read(IndexPath()), EncodeImportIndex(texts));

            // The sound library takes a removal again.
            dialog.List()->SelectRow(1);
            dialog.RemoveFile();
            QCOMPARE(Titles(*dialog.List()), (QStringList{"Alpha", "Gamma"}));
            // Removing a row from the repaired library adds no further message.
            QCOMPARE(messages.size(), 1);
        }
        // The removal has reached the file once the dialog is gone.
        QCOMPARE(Read(IndexPath()), EncodeImportIndex({texts[0], texts[2]}));
    }

    // When the answer is no, a second dialog does not ask again. The file keeps its damage, and no
    // copy is made.
    void noLeavesTheFileAndIsAskedOnce() {
        const std::string damaged = Damage();
        answer = false;
        for (int i = 0; i < 2; ++i) {
            CSelectImportedFileDlg dialog(IndexPath());
            QCOMPARE(Titles(*dialog.List()), (QStringList{"Alpha", "Beta", "Gamma"}));
        }
        QCOMPARE(questions.size(), 1);
        QVERIFY(messages.isEmpty());
        QCOMPARE(Read(IndexPath()), damaged);
        QVERIFY(Copies(folder).empty());
    }

    void missingTextIsShownRefusedAndRemoved() {
        // Only Alpha's letter-stream file is deleted. Its index entry and other files stay.
        fs::remove(ImportedFilePath(folder, texts[0].baseName, kLetterStreamExtension));
        {
            CSelectImportedFileDlg dialog(IndexPath());
            ReportList& list = *dialog.List();
            QCOMPARE(Titles(list), (QStringList{"Alpha", "Beta", "Gamma"}));
            // The missing text stays listed, with kMissingText where the letter count would be.
            QCOMPARE(list.Cell(0, 1), QString(CSelectImportedFileDlg::kMissingText));
            QCOMPARE(list.Cell(1, 1), QString::number(texts[1].letterCount));
            // The first text that can be searched is the one ready for OK.
            QCOMPARE(list.FocusRow(), 1);
            QVERIFY(dialog.OkButton()->isEnabled());

            // Selecting the missing row turns OK off.
            list.SelectRow(0);
            QVERIFY(!dialog.OkButton()->isEnabled());
            emit list.rowActivated(0); // a double click still reaches OK
            QCOMPARE(
                messages,
                QStringList{QString(CSelectImportedFileDlg::kMissingTextMessage).arg("Alpha")});
            // The refused activation leaves no choice, and the dialog's result is rejected.
            QVERIFY(!dialog.Choice().has_value());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));

            // The button is clicked with the mouse. The question names Alpha, and the yes answer
            // removes it.
            QTest::mouseClick(dialog.RemoveButton(), Qt::LeftButton);
            QCOMPARE(questions.size(), 1);
            QVERIFY(questions[0].contains("Alpha"));
            QCOMPARE(Titles(list), (QStringList{"Beta", "Gamma"}));
            // Once Alpha is gone, focus moves to Beta, now row 0, and OK is on again.
            QCOMPARE(list.FocusRow(), 0);
            QVERIFY(dialog.OkButton()->isEnabled());
        }
        QCOMPARE(Read(IndexPath()), EncodeImportIndex({texts[1], texts[2]}));
        // Removing the text also deletes its source copy and its line index.
        for (const char* extension : {kSourceCopyExtension, kLineIndexExtension})
            QVERIFY(!fs::exists(ImportedFilePath(folder, texts[0].baseName, extension)));
    }

    void importCommandOffersTheRepairFirst() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus (TAVLON_TEST_CORPUS)");
        std::unique_ptr<CTavlonApp> app = fixture.Start();
        QVERIFY(app);
        Hook();
        const fs::path library = app->files->ImportIndex();
        fs::create_directories(library.parent_path());
        const std::string sound = EncodeImportIndex({texts[0]});
        // A valid one-text encoding followed by trailing junk. After the repair only the valid
        // part should remain.
        Write(library, sound + "junk");

        // The wizard opens once the question is answered; it is cancelled.
        bool sheetOpened = false;
        // Polls every 10 ms until the sheet is the active modal widget, then cancels it. The timer
        // is stopped first so it cannot fire again.
        QTimer close;
        close.setInterval(10);
        connect(&close, &QTimer::timeout, this, [&] {
            if (auto* sheet = qobject_cast<CImpELSPropSheet*>(QApplication::activeModalWidget())) {
                sheetOpened = true;
                close.stop();
                sheet->EndSheet(QDialog::Rejected);
            }
        });
        close.start();
        app->MainFrame()->RunCommand(ID_IMPORT_ELS_TEXT);
        QVERIFY(sheetOpened);
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].contains("damaged"));
        // The junk is dropped, the one text stays, and one copy of the damaged file is kept next
        // to it.
        QCOMPARE(Read(library), sound);
        QCOMPARE(Copies(library.parent_path()).size(), size_t(1));
        app->ExitInstance();
    }
};

QTEST_MAIN(LibraryRepairTest)
#include "library_repair_test.moc"
