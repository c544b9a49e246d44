// The "Select Imported File" dialog over a library of texts imported by the real pipeline:
// what it lists, Remove File with its question, OK, and the question of an empty library.
// A damaged library and texts whose files are gone: library_repair_test.cpp.

#include "gui/support/gui_test_env.h"
#include "gui/support/imported_texts.h"

#include "gui/base/message_box.h"
#include "gui/help/help_window.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "import/builtin_languages.h"
#include "import/import_index.h"
#include "import/imported_files.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Reads column 0 of every row, in list order.
QStringList Titles(const ReportList& list) {
    QStringList titles;
    for (int row = 0; row < list.RowCount(); ++row)
        titles << list.Cell(row, 0);
    return titles;
}

} // namespace

class SelectImportedFileTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // A fresh temporary directory for each test, holding the imports folder as the library.
    std::unique_ptr<QTemporaryDir> dir;
    std::filesystem::path folder; // the library folder
    std::vector<ImportedText> texts;
    QStringList questions;
    bool answer = true;

    std::filesystem::path IndexPath() const { return folder / kImportIndexFile; }

    // Reads the library's index file from disk, apart from any dialog. The result of Load is not
    // checked.
    std::vector<std::string> LibraryTitles() const {
        ImportIndex library;
        static_cast<void>(library.Load(IndexPath()));
        std::vector<std::string> titles;
        for (const ImportedText& text : library.Texts())
            titles.push_back(text.title);
        return titles;
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        folder = std::filesystem::path(dir->path().toStdString()) / kImportsFolder;
        texts.clear();
        // A title with spaces and quotes is shown and kept as it is.
        for (const char* title : {"Alpha", "Beta \"the\" second", "Gamma"})
            texts.push_back(test::ImportText(
                folder, title, std::string(title) + " text\nof words\n", EnglishLanguage()));
        // Every imported text must have received a base name, which the file paths below are built
        // from.
        for (const ImportedText& text : texts)
            QVERIFY(!text.baseName.empty());
        questions.clear();
        answer = true;
        // The question hook records each question and returns answer, so no modal box appears. Yes
        // is the default.
        SetQuestionHook([this](const QString& text) {
            questions << text;
            return answer;
        });
    }

    void cleanup() {
        // The hook is cleared before the directory is removed.
        SetQuestionHook({});
        dir.reset();
    }

    void listsTheTextsAndMarksThoseThatCannotBeSearched() {
        // A text whose line index is gone cannot be searched: it is listed as missing.
        std::filesystem::remove(ImportedFilePath(folder, texts[2].baseName, kLineIndexExtension));
        // Texts are listed in import order. Column 1 holds the letter count, or the missing marker
        // for Gamma.
        CSelectImportedFileDlg dialog(IndexPath());
        const ReportList& list = *dialog.List();
        QCOMPARE(Titles(list), (QStringList{"Alpha", "Beta \"the\" second", "Gamma"}));
        QCOMPARE(list.Cell(1, 1), QString::number(texts[1].letterCount));
        QVERIFY(texts[1].letterCount > 0);
        QCOMPARE(list.Cell(2, 1), QString(CSelectImportedFileDlg::kMissingText));
    }

    // After a removal, the current row is the removed one's successor, or the new last row when
    // the last was removed. With No, both the rows and the current row stay unchanged.
    void removeFile_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("middle: its successor current")
            << 1 << true << QStringList{"Alpha", "Gamma"} << 1;
        QTest::newRow("last: the new last current")
            << 2 << true << QStringList{"Alpha", "Beta \"the\" second"} << 1;
        QTest::newRow("answered No")
            << 1 << false << QStringList{"Alpha", "Beta \"the\" second", "Gamma"} << 1;
    }
    void removeFile() {
        QFETCH(int, row);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        answer = yes;
        // Copied before the dialog can remove this text, so its title and base name stay available
        // for the checks.
        const ImportedText removed = texts[static_cast<size_t>(row)];
        {
            // The dialog is scoped so it is destroyed before the library file and text files are
            // checked on disk.
            CSelectImportedFileDlg dialog(IndexPath());
            dialog.List()->SelectRow(row);
            QTest::mouseClick(dialog.RemoveButton(), Qt::LeftButton);
            QCOMPARE(questions, QStringList{QString("Are you sure you want to delete \"%1 \" ?")
                                                .arg(QString::fromStdString(removed.title))});
            QCOMPARE(Titles(*dialog.List()), left);
            QCOMPARE(dialog.List()->FocusRow(), current);
        }
        // The library file keeps the others in their order; the text's three files are gone.
        std::vector<std::string> expected;
        // The library file must list the remaining titles in their original order.
        for (const QString& title : left)
            expected.push_back(title.toStdString());
        QCOMPARE(LibraryTitles(), expected);
        // The line index, source copy and letter stream exist again only when the answer was No.
        for (const char* extension :
             {kLineIndexExtension, kSourceCopyExtension, kLetterStreamExtension})
            QCOMPARE(std::filesystem::exists(ImportedFilePath(folder, removed.baseName, extension)),
                     !yes);
    }

    void removingEveryTextLeavesAnEmptyLibrary() {
        {
            CSelectImportedFileDlg dialog(IndexPath());
            // Each of the three removals asks once. The fourth call finds no current row and asks
            // nothing, leaving three questions.
            for (int i = 0; i < 3; ++i)
                dialog.RemoveFile();
            QCOMPARE(dialog.List()->RowCount(), 0);
            dialog.RemoveFile(); // no current row: nothing asked
            QCOMPARE(questions.size(), 3);
        }
        // A new dialog reads the emptied library from disk, so the removals persisted.
        CSelectImportedFileDlg dialog(IndexPath());
        QCOMPARE(dialog.List()->RowCount(), 0);
    }

    void okGivesTheCurrentText() {
        CSelectImportedFileDlg dialog(IndexPath());
        dialog.List()->SelectRow(1);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK accepts and gives the current row's text, with its base path and title, without
        // asking anything.
        QVERIFY(dialog.Choice().has_value());
        const ImportedChoice& choice = *dialog.Choice();
        QCOMPARE(choice.basePath, ImportedBasePath(folder, texts[1].baseName));
        QCOMPARE(choice.title, QString("Beta \"the\" second"));
        QVERIFY(choice.text == texts[1]);
        QVERIFY(questions.isEmpty());
    }

    void cancelGivesNothing() {
        // A zero-delay timer fires once the modal dialog is running and clicks its Cancel, so
        // SelectImportedFile returns nothing.
        QTimer::singleShot(0, this, [] {
            if (auto* dialog =
                    qobject_cast<CSelectImportedFileDlg*>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        });
        QVERIFY(!SelectImportedFile(IndexPath(), nullptr).has_value());
    }

    void emptyLibraryOffersTheGuide_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void emptyLibraryOffersTheGuide() {
        QFETCH(bool, yes);
        answer = yes;
        // Any help window left over is deleted, so Instance() below reflects only this test's
        // answer.
        if (HelpWindow* help = HelpWindow::Instance())
            delete help;
        // A library without records makes an empty list.
        for (std::size_t i = 0; i < texts.size(); ++i)
            QVERIFY(RemoveImportedText(IndexPath(), 0));
        // Each call removes record 0, once per text, leaving an index with no records. Opening it
        // asks one question, and only Yes opens the help window on the import guide.
        QVERIFY(!SelectImportedFile(IndexPath(), nullptr).has_value());
        QCOMPARE(questions, QStringList{CSelectImportedFileDlg::kEmptyLibraryQuestion});
        QCOMPARE(HelpWindow::Instance() != nullptr, yes);
        if (yes)
            QVERIFY(HelpWindow::Instance()->Browser()->source().toString().contains("import"));
    }
};

QTEST_MAIN(SelectImportedFileTest)
#include "select_imported_file_test.moc"
