// The wizard's language page: the grid's end-of-edit rules through the widget, the 128-letter
// maximum, saving and loading a language, and the language chosen on the import page shown.

#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/language_grid_ctrl.h"
#include "gui/import/p_page_imp_file.h"
#include "gui/import/p_page_imp_language.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/tavlon_button.h"
#include "support/temp_dir.h"

#include "import/language_definition.h"
#include "import/language_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Index of the language page among the sheet's tabs. showsTheLanguageChosenOnTheImportPage
// switches to index 0 to reach the file page and then comes back here.
constexpr int kLanguageTab = 1;

// Each slot starts from a new temporary folder and a new sheet made in init(). It reads and edits
// the grid by byte value, never by row number.
class LanguagePageTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

    // A new temporary folder for each test. The sheet is built over its "lang" and "imports"
    // subfolders.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<CImpELSPropSheet> sheet;
    // Every text passed to the message hook, in order. The tests compare it with the exact
    // warnings they expect from the page.
    QStringList messages;

    LanguageGridCtrl* Grid() const { return sheet->LanguagePage()->Grid(); }
    // RowOf turns a byte code into its grid row, so callers pass codes such as 'X' or 227 and not
    // row indexes.
    QString Cell(int byte, int column) const {
        return Grid()->item(LanguageGridCtrl::RowOf(byte), column)->text();
    }
    // An in-place edit ended with text in the cell.
    void Edit(int byte, int column, const QString& text) {
        // Setting the item's text is enough to run the grid's end-of-edit rules. edits() checks
        // the messages, the cells and the definition straight after this call, with nothing else
        // in between.
        Grid()->item(LanguageGridCtrl::RowOf(byte), column)->setText(text);
    }
    // Starts from a definition that maps nothing.
    void Blank() {
        // Clearing the sheet's definition does not redraw the grid. Refresh makes the cells match
        // the empty definition again.
        sheet->State().language = LanguageDefinition{};
        sheet->LanguagePage()->Refresh();
    }

private slots:
    // The hook is installed before the sheet exists, so messages raised while the sheet is built
    // are also recorded.
    void init() {
        dir = std::make_unique<test::TempDir>();
        messages.clear();
        SetMessageHook([this](const QString& text) { messages << text; });
        // showsTheLanguageChosenOnTheImportPage loads the expected definitions from the "lang"
        // folder given here.
        sheet = std::make_unique<CImpELSPropSheet>(*dir / "lang", *dir / "imports");
        sheet->show();
        sheet->Tabs()->setCurrentIndex(kLanguageTab);
    }
    // The sheet is destroyed first, while the hook still feeds messages. Then the hook is emptied
    // so nothing keeps calling into this object.
    void cleanup() {
        sheet.reset();
        SetMessageHook({});
    }

    // The rows cover byte codes 33 through 255, which is 255 − 33 + 1 = 223 rows.
    void gridLayout() {
        QCOMPARE(Grid()->rowCount(), 223);
        QCOMPARE(Grid()->columnCount(), 4);
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << Grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"Code", "Character", "Maps To", "Keyboard"}));
        QCOMPARE(Cell(33, kCodeColumn), QString("33"));
        QCOMPARE(Cell(255, kCodeColumn), QString("255"));
        QCOMPARE(Cell('A', kCharacterColumn), QString("A"));
        // Only the last two columns are edited in place.
        const QTableWidgetItem* code = Grid()->item(0, kCodeColumn);
        const QTableWidgetItem* mapsTo = Grid()->item(0, kMapsToColumn);
        QVERIFY(!(code->flags() & Qt::ItemIsEditable));
        QVERIFY(!(Grid()->item(0, kCharacterColumn)->flags() & Qt::ItemIsEditable));
        QVERIFY(mapsTo->flags() & Qt::ItemIsEditable);
        // The editable columns are told apart by the kCellColour background.
        QCOMPARE(mapsTo->background().color(), QColor(LanguageGridCtrl::kCellColour));
    }

    // In each row, an empty message means none is expected. The last two columns read charMap['X']
    // and keyOfChar['X'] as numbers. A cleared key reads back as 0x20 while its cell is empty.
    void edits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mapsTo"); // the row's cells afterwards
        QTest::addColumn<QString>("keyboard");
        QTest::addColumn<int>("charMap"); // the definition's entries afterwards
        QTest::addColumn<int>("key");
        // The row of byte 'X' starts mapped to "x" on the key "q".
        QTest::newRow("one character") << int(kMapsToColumn) << "y"
                                       << ""
                                       << "y"
                                       << "q" << int('y') << int('q');
        // A number is taken as a byte code: "65" becomes 'A', and the key "q" is kept.
        QTest::newRow("a code") << int(kMapsToColumn) << "65"
                                << ""
                                << "A"
                                << "q" << int('A') << int('q');
        // 300 does not fit in a byte. The edit is refused with kSingleCharacterMessage, and the
        // row's earlier mapping "x" and key "q" are also cleared.
        QTest::newRow("code out of range")
            << int(kMapsToColumn) << "300" << kSingleCharacterMessage << ""
            << "" << 0 << 0x20;
        QTest::newRow("two letters") << int(kMapsToColumn) << "ab" << kSingleCharacterMessage << ""
                                     << "" << 0 << 0x20;
        // Emptying the character clears the key too, and no message is shown.
        QTest::newRow("cleared character") << int(kMapsToColumn) << ""
                                           << ""
                                           << ""
                                           << "" << 0 << 0x20;
        // Changing only the key leaves the mapping "x" in place.
        QTest::newRow("a key") << int(kKeyboardColumn) << "w"
                               << ""
                               << "x"
                               << "w" << int('x') << int('w');
        // A refused key keeps the mapping but clears the key that was there before.
        QTest::newRow("two keys") << int(kKeyboardColumn) << "wv" << kOneKeyMessage << "x"
                                  << "" << int('x') << 0x20;
        QTest::newRow("cleared key clears both") << int(kKeyboardColumn) << ""
                                                 << ""
                                                 << ""
                                                 << "" << 0 << 0x20;
    }
    // Each case starts from the same row: byte 'X' mapped to "x" on key "q", with no messages.
    // Only the edit from the data row is then applied.
    void edits() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, mapsTo);
        QFETCH(QString, keyboard);
        QFETCH(int, charMap);
        QFETCH(int, key);
        Blank();
        Edit('X', kMapsToColumn, "x");
        Edit('X', kKeyboardColumn, "q");
        QVERIFY(messages.isEmpty());

        Edit('X', column, text);
        QCOMPARE(messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(Cell('X', kMapsToColumn), mapsTo);
        QCOMPARE(Cell('X', kKeyboardColumn), keyboard.isEmpty() ? QString() : keyboard);
        QCOMPARE(int(sheet->State().language.charMap['X']), charMap);
        QCOMPARE(int(sheet->State().language.keyOfChar['X']), key);
    }

    void typedCode() {
        // The same through the keyboard: the cell is edited in place and Enter ends the edit.
        Blank();
        // editItem opens the grid's own editor, which is a QLineEdit inside the viewport. The keys
        // typed below go to that editor.
        Grid()->editItem(Grid()->item(LanguageGridCtrl::RowOf('B'), kMapsToColumn));
        auto* editor = Grid()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // "66" is the code of 'B', so the cell should show the letter and not the digits.
        QTest::keyClicks(editor, "66");
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE keeps retrying while events are processed, because the edit reaches the
        // cell only after Enter has been handled.
        QTRY_COMPARE(Cell('B', kMapsToColumn), QString("B"));
        QCOMPARE(sheet->State().language.charMap['B'], std::uint8_t('B'));
    }

    void the129thMappingIsRefused() {
        Blank();
        // Bytes 100 to 227 make 227 − 100 + 1 = 128 mappings, the most a definition may hold.
        for (int c = 100; c < 228; ++c)
            sheet->State().language.charMap[c] = 'x';
        sheet->LanguagePage()->Refresh();
        const LanguageDefinition before = sheet->State().language;

        Edit('A', kMapsToColumn, "a");
        QCOMPARE(messages, QStringList{kMaxMappedMessage});
        QCOMPARE(Cell('A', kMapsToColumn), QString());
        // The refused edit leaves the definition exactly as it was, and the cell is emptied.
        QCOMPARE(sheet->State().language, before);
        QCOMPARE(sheet->State().language.MappedCount(), 128);
        QCOMPARE(Cell(100, kMapsToColumn), QString("x"));
        QCOMPARE(Cell(227, kMapsToColumn), QString("x"));

        // With one freed, the row can be mapped.
        messages.clear();
        // Clearing byte 227 brings the count down to 127, which leaves room for 'A'.
        Edit(227, kMapsToColumn, "");
        Edit('A', kMapsToColumn, "a");
        QVERIFY(messages.isEmpty());
        QCOMPARE(sheet->State().language.charMap['A'], std::uint8_t('a'));
    }

    void saveAndLoad() {
        Blank();
        Edit('K', kMapsToColumn, "k");
        Edit('K', kKeyboardColumn, "j");
        // The right-to-left choice is stored as direction 1.
        sheet->LanguagePage()->RightToLeftRadio()->click();
        QFont chosen("Serif");
        chosen.setPointSize(20);
        // With chooseFont replaced, no font dialog appears and the button takes the font given
        // here.
        sheet->chooseFont = [&](const QFont&) { return std::optional<QFont>(chosen); };
        sheet->LanguagePage()->FontButton()->click();
        const LanguageDefinition saved = sheet->State().language;
        QCOMPARE(saved.direction, 1);
        QCOMPARE(QString::fromStdString(saved.font.FaceName()), QString("Serif"));
        QCOMPARE(saved.font.lfHeight, 0); // the size is the reader's choice
        // The maps-to cells are drawn with the font rebuilt from the saved font record.
        QCOMPARE(Grid()->item(LanguageGridCtrl::RowOf('K'), kMapsToColumn)->font().family(),
                 FontFromLogFont(saved.font).family());

        // The name is cut before its first dot.
        QString path = QString::fromStdString((*dir / "mine.txt").string());
        // The lambda captures path by reference. Later assignments to path therefore change what
        // the Load and second Save clicks receive.
        sheet->chooseFile = [&](ImportFileChoice) { return path; };
        sheet->LanguagePage()->SaveButton()->click();
        // The file is written as "mine.lng", not under the chosen "mine.txt", and its size is the
        // fixed kLanguageFileSize.
        const std::filesystem::path file = *dir / "mine.lng";
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(std::filesystem::file_size(file), std::uintmax_t(kLanguageFileSize));
        QVERIFY(!std::filesystem::exists(*dir / "mine.txt"));

        // The definition is blanked and left-to-right is chosen, so the load has to restore both
        // the mapping and the direction.
        Blank();
        sheet->LanguagePage()->LeftToRightRadio()->click();
        path = QString::fromStdString(file.string());
        sheet->LanguagePage()->LoadButton()->click();
        QCOMPARE(sheet->State().language, saved);
        QCOMPARE(Cell('K', kMapsToColumn), QString("k"));
        QCOMPARE(Cell('K', kKeyboardColumn), QString("j"));
        QVERIFY(sheet->LanguagePage()->RightToLeftRadio()->isChecked());

        // No name before the dot: nothing written.
        path = QString::fromStdString((*dir / ".lng").string());
        sheet->LanguagePage()->SaveButton()->click();
        // An empty name gives exactly one kInvalidFileNameMessage.
        QCOMPARE(messages, QStringList{kInvalidFileNameMessage});
        QVERIFY(messages.size() == 1);
        QVERIFY(!std::filesystem::exists(*dir / ".lng"));
    }

    // For each language chosen on the file page, the language page shows the same definition as
    // the matching .lng file in the "lang" folder.
    void showsTheLanguageChosenOnTheImportPage() {
        for (const QString name : {"greek", "hebrew", "english"}) {
            sheet->Tabs()->setCurrentIndex(0);
            QVERIFY(sheet->FilePage()->ChooseLanguage(name));
            sheet->Tabs()->setCurrentIndex(kLanguageTab);

            LanguageDefinition expected;
            QCOMPARE(LoadLanguage(*dir / "lang" / (name.toStdString() + ".lng"), expected),
                     LanguageLoadStatus::Ok);
            QCOMPARE(sheet->State().language, expected);
            QCOMPARE(sheet->LanguagePage()->RightToLeftRadio()->isChecked(),
                     expected.direction == 1);
            // Each grid byte's maps-to cell must show the mapped letter turned into text using the
            // font's character set.
            for (int c = kFirstGridByte; c <= kLastGridByte; ++c)
                QCOMPARE(
                    Cell(c, kMapsToColumn),
                    LettersToQString(MapsToCellText(expected.charMap[c]), expected.font.lfCharSet));
        }
    }
};

} // namespace

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(LanguagePageTest)
#include "language_page_test.moc"
