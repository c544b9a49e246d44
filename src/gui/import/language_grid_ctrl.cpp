/*
 * Builds the language page's character grid and fills it from a language definition. Cell text is
 * converted between the language's code page and Qt strings using the character set saved by
 * ShowLanguage. Every fill from code raises filling_, so the itemChanged handler reports only the
 * user's own edits as EditEnded. The page then applies its rules and writes the results back
 * through SetCellBytes.
 */
#include "gui/import/language_grid_ctrl.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"

#include "import/code_page.h"
#include "import/language_grid.h"

#include <QHeaderView>

namespace tavlon::gui {

namespace {

// One row per byte value from kFirstGridByte through kLastGridByte inclusive, hence the +1.
constexpr int kRows = kLastGridByte - kFirstGridByte + 1;

} // namespace

LanguageGridCtrl::LanguageGridCtrl(QWidget* parent) : QTableWidget(kRows, 4, parent) {
    setObjectName("languageGrid");
    setHorizontalHeaderLabels({"Code", "Character", "Maps To", "Keyboard"});
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, typing on a selected editable cell starts an edit without a
    // double-click.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);

    const QBrush fixed = palette().button();
    const QBrush cell{QColor(kCellColour)};
    // Set while the items are placed, so that any itemChanged raised here is not reported as an
    // edit.
    filling_ = true;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // The Code and Character cells are enabled but not editable and are shaded like
            // buttons. The Maps To and Keyboard cells keep the default flags, so they can be
            // edited, and they get the pale cell colour.
            if (column <= kCharacterColumn) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            } else {
                item->setBackground(cell);
            }
            setItem(row, column, item);
        }
    filling_ = false;

    // itemChanged also fires when code calls setText, so filling_ is what separates a user's edit
    // from a fill.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_)
            emit EditEnded(item->row(), item->column());
    });
}

QString LanguageGridCtrl::Display(const std::string& bytes) const {
    return LettersToQString(bytes, charSet_);
}

void LanguageGridCtrl::ShowLanguage(const LanguageDefinition& language,
                                    const PresentChars& present) {
    // Saved before any cell is filled, because Display and CellBytes convert through it.
    charSet_ = language.font.lfCharSet;
    const QFont font = FontFromLogFont(language.font);
    filling_ = true;
    for (int c = kFirstGridByte; c <= kLastGridByte; ++c) {
        const int row = RowOf(c);
        // The Character cell shows the row's own byte value as a single character of the code
        // page.
        item(row, kCharacterColumn)->setText(Display(std::string(1, static_cast<char>(c))));
        item(row, kCharacterColumn)->setFont(font);
        item(row, kMapsToColumn)->setText(Display(MapsToCellText(language.charMap[c])));
        item(row, kMapsToColumn)->setFont(font);
        item(row, kKeyboardColumn)->setText(Display(KeyboardCellText(language.keyOfChar[c])));
    }
    filling_ = false;
    // Marks the Code column from the scan; ShowPresent raises filling_ itself.
    ShowPresent(present);
}

void LanguageGridCtrl::ShowPresent(const PresentChars& present) {
    filling_ = true;
    for (int c = kFirstGridByte; c <= kLastGridByte; ++c)
        item(RowOf(c), kCodeColumn)
            ->setText(QString::fromStdString(CodeCellText(c, present[c] != 0)));
    filling_ = false;
}

void LanguageGridCtrl::SetCellBytes(int row, int column, const std::string& bytes) {
    filling_ = true;
    item(row, column)->setText(Display(bytes));
    filling_ = false;
}

std::string LanguageGridCtrl::CellBytes(int row, int column) const {
    const std::string utf8 = item(row, column)->text().toStdString();
    // When the conversion fails, the raw UTF-8 bytes are returned instead, so the rules see more
    // than one byte.
    return Utf8ToCodePage(utf8, charSet_).value_or(utf8);
}

} // namespace tavlon::gui
