#include "gui/els/els_options_dlg.h"

#include "gui/base/integer_fields.h"
#include "gui/base/message_box.h"
#include "gui/els/search_range_dlg.h"
#include "gui/matrix/matrix_painter.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace tavlon::gui {

namespace {} // namespace

ElsOptionsDlg::ElsOptionsDlg(SearchOptions& options, WordListBox& wordList,
                             const std::vector<CorpusRange>& ranges, QWidget* parent)
    : QDialog(parent), options_(options), wordList_(wordList), ranges_(ranges) {
    setWindowTitle("ELS Search Options");

    negativeSkips_ = new QCheckBox("Check negative skips also");
    // The engine can search cyclically, but the option is not offered to users; the box keeps
    // its value so that the options round-trip unchanged.
    cyclic_ = new QCheckBox("Perform a cyclic search");
    cyclic_->setVisible(false);
    width_ = new QLineEdit;
    height_ = new QLineEdit;
    width_->setMaximumWidth(70);
    height_->setMaximumWidth(70);
    range_ = new QComboBox;
    minSkip_ = new QCheckBox("Search for minimum skip only");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Maximum window width"), 0, 0);
    grid->addWidget(width_, 0, 1);
    grid->addWidget(new QLabel("Maximum window height"), 1, 0);
    grid->addWidget(height_, 1, 1);
    grid->addWidget(new QLabel("Search"), 2, 0);
    grid->addWidget(range_, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    words_ = new ReportList;
    // The per-word list draws the words in the search window's own word font.
    words_->setFont(wordList.font());
    words_->InsertColumn("Word", 0.38);
    words_->InsertColumn("First Skip", 0.22);
    words_->InsertColumn("Last Skip", 0.22);
    // Each word's colour in the matrix, so that the list shows which word is which there.
    words_->SetSwatchColumn(words_->InsertColumn("Colour", 0.16));
    // The titles stay in the dialog's own font, so that they fit their columns.
    // (Set field by field: a font nobody has changed would count as unset and be inherited.)
    QFont titles = font();
    titles.setFamilies(titles.families().isEmpty() ? QStringList{titles.family()}
                                                   : titles.families());
    titles.setPointSizeF(titles.pointSizeF());
    words_->header()->setFont(titles);
    words_->setMinimumSize(340, 140);

    ok_ = new TavlonButton("OK");
    ok_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(negativeSkips_);
    layout->addWidget(cyclic_);
    layout->addLayout(grid);
    layout->addWidget(minSkip_);
    layout->addWidget(words_, 1);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &ElsOptionsDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &ElsOptionsDlg::reject);
    connect(words_, &ReportList::rowActivated, this, &ElsOptionsDlg::EditWord);

    ShowControls();
    FillWordRows();
}

void ElsOptionsDlg::ShowControls() {
    const SearchOptionsControls c = options_.Controls(static_cast<std::size_t>(wordList_.Count()));
    negativeSkips_->setChecked(c.negativeSkips != 0);
    cyclic_->setChecked(c.cyclic != 0);
    width_->setText(QString::number(c.maxWidth));
    height_->setText(QString::number(c.maxHeight));
    range_->clear();
    for (const std::string& item : options_.RangeItems(ranges_))
        range_->addItem(QString::fromStdString(item));
    range_->setCurrentIndex(c.rangeIndex < range_->count() ? c.rangeIndex : -1);
    range_->setEnabled(c.rangeEnabled);
    minSkip_->setChecked(c.minSkip != 0);
    minSkip_->setEnabled(c.minSkipEnabled);
}

QString ElsOptionsDlg::ShownWord(int row) const {
    // The word list knows the text's letters; the options say whether they run right to left.
    return wordList_.ShownText(wordList_.WordAt(row).word, options_.reverseForDisplay != 0);
}

void ElsOptionsDlg::FillWordRows() {
    const int current = words_->FocusRow();
    words_->Clear();
    for (int row = 0; row < wordList_.Count(); ++row) {
        const SearchWord& word = wordList_.WordAt(row);
        words_->AddRow({ShownWord(row), QString::number(word.firstSkip),
                        QString::number(word.lastSkip), ColorFromColorRef(word.colour).name()});
    }
    if (current >= 0 && current < words_->RowCount())
        words_->SelectRow(current);
}

void ElsOptionsDlg::EditWord(int row) {
    if (row < 0 || row >= wordList_.Count())
        return;
    SearchRangeDlg dialog(wordList_.WordAt(row), ShownWord(row), wordList_.font(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // Written into the word at once: the edit belongs to the word, not to this dialog, so
        // cancelling the options afterwards keeps it.
        SearchWord& word = wordList_.WordAt(row);
        word.firstSkip = dialog.Word().firstSkip;
        word.lastSkip = dialog.Word().lastSkip;
        word.colour = dialog.Word().colour;
    }
    FillWordRows();
}

void ElsOptionsDlg::accept() {
    SearchOptionsControls c;
    if (!ReadIntegerFields(this, {{width_, &c.maxWidth}, {height_, &c.maxHeight}}))
        return;
    c.negativeSkips = negativeSkips_->isChecked() ? 1 : 0;
    c.cyclic = cyclic_->isChecked() ? 1 : 0;
    c.rangeIndex = range_->currentIndex();
    c.minSkip = minSkip_->isChecked() ? 1 : 0;
    c.minSkipEnabled = minSkip_->isEnabled();
    c.rangeEnabled = range_->isEnabled();
    options_.ApplyOk(c, static_cast<std::size_t>(wordList_.Count()), ranges_);
    QDialog::accept();
}

} // namespace tavlon::gui
