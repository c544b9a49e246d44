// The import wizard: a small text imported end to end and listed by the library, the messages
// that keep the sheet open or close it, a failed import said and not taken for success, and
// Cancel during the scan and during an import.

#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/language_grid_ctrl.h"
#include "gui/import/p_page_imp_file.h"
#include "gui/import/p_page_imp_language.h"
#include "gui/import/p_page_imp_settings.h"

#include "gui/base/message_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/tavlon_button.h"
#include "support/temp_dir.h"

#include "import/import_index.h"
#include "import/imported_files.h"
#include "import/language_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// "ab cd", CR LF, "ef": three words of English letters on two lines.
const std::string kNineBytes = "ab cd\r\nef";

constexpr int kWaitMs = 60000;

class ImportWizardTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

    std::unique_ptr<test::TempDir> dir;
    QStringList messages;
    QStringList questions;
    bool answer = false;

    std::filesystem::path Languages() const { return *dir / "lang"; }
    std::filesystem::path Imports() const { return *dir / "imports"; }

    std::unique_ptr<CImpELSPropSheet> MakeSheet(const std::filesystem::path& source,
                                                std::filesystem::path imports = {}) {
        auto sheet =
            std::make_unique<CImpELSPropSheet>(Languages(), imports.empty() ? Imports() : imports);
        const QString path = QString::fromStdString(source.string());
        sheet->chooseFile = [path](ImportFileChoice) { return path; };
        sheet->show();
        return sheet;
    }

    // Picks the source and waits for its scan to end.
    static void PickSource(CImpELSPropSheet& sheet) {
        QTest::mouseClick(sheet.FilePage()->ImportFileButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.FilePage()->Running(), kWaitMs);
        QCoreApplication::processEvents(); // the scan's end report
    }

    // Imported texts' files left in the library folder.
    std::vector<std::string> TextFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Imports(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("imp", 0) == 0 && name != kImportIndexFile &&
                name.find(".lock") == std::string::npos)
                names.push_back(name);
        }
        return names;
    }

private slots:
    void init() {
        dir = std::make_unique<test::TempDir>();
        messages.clear();
        questions.clear();
        SetMessageHook([this](const QString& text) { messages << text; });
        SetQuestionHook([this](const QString& text) {
            questions << text;
            return answer;
        });
    }
    void cleanup() {
        SetMessageHook({});
        SetQuestionHook({});
    }

    void importsAFileEndToEnd() {
        const auto source = dir->Write("two lines.txt", kNineBytes);
        auto sheet = MakeSheet(source);
        QSignalSpy accepted(sheet.get(), &QDialog::accepted);

        // The shipped languages, sorted; the first is loaded when the page is first shown.
        QComboBox* combo = sheet->FilePage()->LanguageCombo();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString("english"));
        QCOMPARE(sheet->State().language.charMap['A'], std::uint8_t('a'));

        PickSource(*sheet);
        QCOMPARE(sheet->FilePage()->PathBox()->text(), QString::fromStdString(source.string()));
        QCOMPARE(sheet->State().presentChars['a'], 1);
        QCOMPARE(sheet->State().presentChars['\r'], 1);
        QCOMPARE(sheet->State().presentChars['z'], 0);
        // The language page marks what the scan found.
        sheet->Tabs()->setCurrentIndex(1);
        LanguageGridCtrl* grid = sheet->LanguagePage()->Grid();
        QCOMPARE(grid->item(LanguageGridCtrl::RowOf('a'), kCodeColumn)->text(), QString("97*"));
        QCOMPARE(grid->item(LanguageGridCtrl::RowOf('z'), kCodeColumn)->text(), QString("122"));
        // OK and Cancel belong to the import page.
        QVERIFY(!sheet->OkButton()->isEnabled());
        QVERIFY(!sheet->CancelButton()->isEnabled());
        sheet->Tabs()->setCurrentIndex(0);
        QVERIFY(sheet->OkButton()->isEnabled());

        QVERIFY(sheet->FilePage()->ChooseLanguage("greek"));
        QVERIFY(sheet->FilePage()->ChooseLanguage("english"));
        QTest::keyClicks(sheet->FilePage()->TitleBox(), "Two \"short\" lines");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, kWaitMs);
        QCOMPARE(sheet->result(), int(QDialog::Accepted));
        QVERIFY(messages.isEmpty());

        ImportIndex library;
        QVERIFY(library.Load(Imports() / kImportIndexFile));
        QCOMPARE(library.Count(), std::size_t(1));
        const ImportedText& text = library.At(0);
        QCOMPARE(text.title, std::string("Two \"short\" lines"));
        QCOMPARE(text.letterCount, 6);
        QVERIFY(library.FilesPresent(0));
        QCOMPARE(test::ReadFileBytes(ImportedFilePath(Imports(), text.baseName, ".org")),
                 kNineBytes);
        // Six letters, each word's first marked; two line entries (4, 7) and (6, 9).
        const std::string dat =
            test::ReadFileBytes(ImportedFilePath(Imports(), text.baseName, ".dat"));
        QCOMPARE(dat.size(), std::size_t(6));
        for (int i = 0; i < 6; ++i)
            QCOMPARE((static_cast<unsigned char>(dat[i]) & 0x80) != 0, i % 2 == 0);
        const std::vector<LineEntry> lines = ParseLineEntries(
            test::ReadFileBytes(ImportedFilePath(Imports(), text.baseName, ".idx")));
        QCOMPARE(lines, (std::vector<LineEntry>{{4, 7}, {6, 9}}));
    }

    // A UTF-8 Hebrew file: said on the import page, its letters previewed on the settings page
    // as the boxes change, and imported as its Windows-1255 form would be.
    void utf8HebrewIsDetectedPreviewedAndImported() {
        const std::string text = "בְּרֵאשִׁית בָּרָא\nאֱלֹהִים λ\n";
        const auto source = dir->Write("genesis.txt", text);
        auto sheet = MakeSheet(source);
        QVERIFY(sheet->FilePage()->ChooseLanguage("hebrew"));
        PickSource(*sheet);
        QCOMPARE(
            sheet->FilePage()->SourceInfoLabel()->text(),
            QString("UTF-8, 2 lines; 1 character that Windows-1255 lacks will be left out: λ"));
        // The scan marks the code page's bytes: shin, not the UTF-8 lead byte 0xD7.
        QCOMPARE(sheet->State().presentChars[0xF9], 1);
        QCOMPARE(sheet->State().presentChars[0xD7], 0);

        sheet->Tabs()->setCurrentIndex(2);
        QLabel* preview = sheet->SettingsPage()->PreviewLabel();
        // Final letters count as their regular forms.
        QCOMPARE(preview->text(), QString::fromUtf8("Read as UTF-8: 14 letters will be kept:\n"
                                                    "בראשית ברא אלהימ"));
        // A minimum that leaves out the short line changes the preview at once.
        QLineEdit* minLetters = sheet->SettingsPage()->MinLettersBox();
        minLetters->selectAll();
        QTest::keyClicks(minLetters, "6");
        QCOMPARE(preview->text(),
                 QString::fromUtf8("Read as UTF-8: 9 letters will be kept:\nבראשית ברא"));
        QTest::keyClicks(minLetters, "0");
        QCOMPARE(preview->text(), QString("No line of the file has as many letters and words as "
                                          "the minimums ask for."));
        minLetters->selectAll();
        QTest::keyClicks(minLetters, "0");

        sheet->Tabs()->setCurrentIndex(0);
        QSignalSpy accepted(sheet.get(), &QDialog::accepted);
        QTest::keyClicks(sheet->FilePage()->TitleBox(), "Genesis");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, kWaitMs);
        QVERIFY(messages.isEmpty());
        ImportIndex library;
        QVERIFY(library.Load(Imports() / kImportIndexFile));
        QCOMPARE(library.At(0).letterCount, 14);
    }

    // A file of another script is refused with the reason, and nothing is written.
    void aFileWithoutLettersIsRefused() {
        auto sheet = MakeSheet(dir->Write("greek.txt", "λόγος\n"));
        QVERIFY(sheet->FilePage()->ChooseLanguage("hebrew"));
        PickSource(*sheet);
        sheet->Tabs()->setCurrentIndex(2);
        const QString refusal("No letters of the language hebrew were found: the file looks like "
                              "UTF-8 Greek.");
        QCOMPARE(sheet->SettingsPage()->PreviewLabel()->text(), refusal);
        sheet->Tabs()->setCurrentIndex(0);
        QTest::keyClicks(sheet->FilePage()->TitleBox(), "Greek");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, kWaitMs);
        QCOMPARE(messages.front(), refusal);
        QVERIFY(!std::filesystem::exists(Imports()));
    }

    void confirmingMessages_data() {
        QTest::addColumn<QString>("source"); // "" none picked; a file name in the test folder
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("firstN");     // the settings page set to the first 0 letters
        QTest::addColumn<QString>("message"); // the box shown
        QTest::addColumn<bool>("question");   // whether it asks (answered No)
        QTest::newRow("no file") << ""
                                 << "T" << false << kNoFileQuitMessage << true;
        QTest::newRow("no title") << "a.txt"
                                  << "" << false << kEnterTitleMessage << false;
        QTest::newRow("first 0 letters") << "a.txt"
                                         << "T" << true << kFirstNZeroMessage << false;
        QTest::newRow("source gone") << "gone.txt"
                                     << "T" << false << kProblemLoadingFileMessage << false;
    }
    void confirmingMessages() {
        QFETCH(QString, source);
        QFETCH(QString, title);
        QFETCH(bool, firstN);
        QFETCH(QString, message);
        QFETCH(bool, question);
        const auto path = dir->Write(source.isEmpty() ? "unused" : source.toStdString(), "abc");
        auto sheet = MakeSheet(path);
        if (!source.isEmpty())
            PickSource(*sheet);
        if (source == "gone.txt")
            std::filesystem::remove(path);
        if (firstN) {
            sheet->Tabs()->setCurrentIndex(2);
            sheet->SettingsPage()->FirstNRadio()->click();
            QVERIFY(sheet->SettingsPage()->FirstNBox()->isEnabled());
            sheet->Tabs()->setCurrentIndex(0);
        }
        sheet->FilePage()->TitleBox()->setText(title);
        answer = false;
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(question ? questions : messages, QStringList{message});
        QCOMPARE((question ? messages : questions), QStringList{});
        QVERIFY(!sheet->FilePage()->Running());
        QCOMPARE(sheet->result(), int(QDialog::Rejected)); // still open: no result given
        QVERIFY(TextFiles().empty());
        if (question) {
            // Yes gives up: the sheet ends without an import.
            answer = true;
            QSignalSpy rejected(sheet.get(), &QDialog::rejected);
            QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
            QCOMPARE(rejected.count(), 1);
        }
    }

    void badSettingKeepsItsPage() {
        auto sheet = MakeSheet(dir->Write("a.txt", "abc"));
        sheet->Tabs()->setCurrentIndex(2);
        sheet->SettingsPage()->MinWordsBox()->clear();
        sheet->SettingsPage()->MinLettersBox()->setText("3");
        sheet->Tabs()->setCurrentIndex(0);
        QCOMPARE(messages, QStringList{"Please enter an integer."});
        QCOMPARE(sheet->Tabs()->currentIndex(), 2);
        sheet->SettingsPage()->MinWordsBox()->setText("2");
        sheet->SettingsPage()->SkipBox()->setText("#;");
        sheet->Tabs()->setCurrentIndex(0);
        QCOMPARE(sheet->Tabs()->currentIndex(), 0);
        QCOMPARE(sheet->State().minLetters, 3);
        QCOMPARE(sheet->State().minWords, 2);
        QCOMPARE(sheet->State().skipChars, std::string("#;"));
        // Typed as text, met as bytes of the language's code page: a Greek alpha is 0xE1 of
        // Windows-1253; a character the page lacks is dropped.
        QCOMPARE(SkipCharsInCodePage(QString::fromUtf8("#\u03B1\u05D0"), 161),
                 std::string("#\xE1"));
    }

    void failedImportIsSaidAndKeepsTheSheet() {
        // The library folder cannot be made: a file stands in its place.
        const auto blocker = dir->Write("not a folder", "x");
        auto sheet = MakeSheet(dir->Write("a.txt", kNineBytes), blocker);
        QSignalSpy accepted(sheet.get(), &QDialog::accepted);
        PickSource(*sheet);
        sheet->FilePage()->TitleBox()->setText("T");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, kWaitMs);
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(sheet->FilePage()->ProgressBar()->Pos(), 0);
        QVERIFY(!sheet->FilePage()->Running());
    }

    void cancelLeavesNothing() {
        // Large enough that neither worker is done when Cancel comes right after its start.
        const auto source = dir->Write("big.txt", std::string(32 << 20, 'a') + "\n");

        // During the scan: the scan's cancelled report empties the path.
        auto scanning = MakeSheet(source);
        QTest::mouseClick(scanning->FilePage()->ImportFileButton(), Qt::LeftButton);
        QVERIFY(scanning->FilePage()->Running());
        QTest::mouseClick(scanning->CancelButton(), Qt::LeftButton);
        QVERIFY(!scanning->FilePage()->Running());
        QCoreApplication::processEvents();
        QVERIFY(scanning->FilePage()->PathBox()->text().isEmpty());
        QVERIFY(scanning->FilePage()->SourcePath().isEmpty());
        QCOMPARE(scanning->result(), int(QDialog::Rejected));

        // During the import: no files, no library entry.
        auto sheet = MakeSheet(source);
        QSignalSpy accepted(sheet.get(), &QDialog::accepted);
        PickSource(*sheet);
        sheet->FilePage()->TitleBox()->setText("Big");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        QVERIFY(sheet->FilePage()->Running());
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
        QVERIFY(!sheet->FilePage()->Running());
        QCoreApplication::processEvents();
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(sheet->result(), int(QDialog::Rejected));
        QCOMPARE(sheet->FilePage()->ProgressBar()->Pos(), 0);
        QVERIFY(messages.isEmpty());
        QCOMPARE(TextFiles(), std::vector<std::string>{});
        ImportIndex library;
        QVERIFY(library.Load(Imports() / kImportIndexFile));
        QCOMPARE(library.Count(), std::size_t(0));
    }

    void helpOpensTheImportGuide();
};

} // namespace

#include "gui/help/help_window.h"

#include <QTextBrowser>

void ImportWizardTest::helpOpensTheImportGuide() {
    auto sheet = MakeSheet(dir->Write("a.txt", "abc"));
    QTest::mouseClick(sheet->HelpButton(), Qt::LeftButton);
    QVERIFY(HelpWindow::Instance());
    QCOMPARE(HelpWindow::Instance()->Browser()->source(),
             HelpWindow::TopicUrl(HelpTopic::ImportGuide));
    delete HelpWindow::Instance();
}

QTEST_MAIN(ImportWizardTest)
#include "import_wizard_test.moc"
