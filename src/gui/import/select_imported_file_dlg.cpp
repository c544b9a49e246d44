#include "gui/import/select_imported_file_dlg.h"

#include "gui/base/message_box.h"
#include "gui/help/help_window.h"
#include "gui/import/library_repair.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "import/import_index.h"
#include "import/imported_files.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavlon::gui {

CSelectImportedFileDlg::CSelectImportedFileDlg(std::filesystem::path indexPath, QWidget* parent)
    : QDialog(parent), indexPath_(std::move(indexPath)) {
    setWindowTitle("Select Imported File");

    list_ = new ReportList(this);
    list_->InsertColumn("Title", 0.7);
    list_->InsertColumn("Size", 0.2);
    list_->setMinimumSize(300, 130);

    remove_ = new TavlonButton("Remove File", this);
    cancel_ = new TavlonButton("Cancel", this);
    ok_ = new TavlonButton("OK", this);
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(420, 230);

    connect(remove_, &QPushButton::clicked, this, &CSelectImportedFileDlg::RemoveFile);
    connect(cancel_, &QPushButton::clicked, this, &CSelectImportedFileDlg::reject);
    connect(ok_, &QPushButton::clicked, this, &CSelectImportedFileDlg::accept);
    connect(list_, &ReportList::rowActivated, this, [this] { accept(); });
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CSelectImportedFileDlg::UpdateOk);

    // Asked before the list is read, so that a repaired library is the one listed.
    static_cast<void>(OfferLibraryRepair(parent, indexPath_));
    Fill();
    // The first text that can be searched is current, as a choice ready for OK.
    const auto first = std::find(missing_.begin(), missing_.end(), false);
    if (list_->RowCount() > 0)
        list_->SelectRow(first == missing_.end() ? 0 : static_cast<int>(first - missing_.begin()));
    UpdateOk();
}

void CSelectImportedFileDlg::Fill() {
    texts_.clear();
    missing_.clear();
    list_->Clear();
    // An unreadable library is an empty one; a damaged one lists the texts before the damage.
    ImportIndex library;
    static_cast<void>(library.Load(indexPath_));
    for (std::size_t i = 0; i < library.Count(); ++i) {
        // A text without its letters or line index cannot be searched, only removed.
        const bool missing = !library.FilesPresent(i);
        const ImportedText& text = library.At(i);
        list_->AddRow({QString::fromStdString(text.title),
                       missing ? QString(kMissingText) : QString::number(text.letterCount)});
        texts_.push_back(text);
        missing_.push_back(missing);
    }
}

bool CSelectImportedFileDlg::CurrentRowMissing() const {
    const int row = list_->FocusRow();
    return row >= 0 && row < static_cast<int>(missing_.size()) &&
           missing_[static_cast<std::size_t>(row)];
}

void CSelectImportedFileDlg::UpdateOk() {
    ok_->setEnabled(!CurrentRowMissing());
}

void CSelectImportedFileDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (list_->RowCount() == 0 && !asked_) {
        asked_ = true;
        // Asked once the dialog is up, as a posted step, so the question has the dialog under it.
        QTimer::singleShot(0, this, &CSelectImportedFileDlg::AskForGuide);
    }
}

void CSelectImportedFileDlg::AskForGuide() {
    if (AskYesNo(this, kEmptyLibraryQuestion))
        HelpWindow::ShowHelpContext(kImportGuideContext, parentWidget());
    reject();
}

void CSelectImportedFileDlg::RemoveFile() {
    const int row = list_->FocusRow();
    if (row < 0 || row >= static_cast<int>(texts_.size()))
        return;
    const ImportedText& text = texts_[static_cast<std::size_t>(row)];
    if (!AskYesNo(this, QString("Are you sure you want to delete \"%1 \" ?")
                            .arg(QString::fromStdString(text.title))))
        return;
    // The library is changed under its lock, from the file as it is now; the entry must still
    // be the text listed, so a text imported meanwhile in another window is never removed.
    std::string error;
    if (!RemoveImportedText(indexPath_, static_cast<std::size_t>(row), text.baseName, &error)) {
        ShowMessage(this, QString::fromStdString(error));
        return;
    }
    Fill();
    // The row that took the removed one's place becomes current, or the new last row.
    if (list_->RowCount() > 0)
        list_->SelectRow(std::min(row, list_->RowCount() - 1));
    UpdateOk();
}

void CSelectImportedFileDlg::accept() {
    choice_.reset();
    const int row = list_->FocusRow();
    if (row < 0 || row >= static_cast<int>(texts_.size()))
        return;
    const ImportedText& text = texts_[static_cast<std::size_t>(row)];
    // OK is disabled on such a row; a double click or Enter still comes here.
    if (missing_[static_cast<std::size_t>(row)]) {
        ShowMessage(this, QString(kMissingTextMessage).arg(QString::fromStdString(text.title)));
        return;
    }
    choice_ = ImportedChoice{ImportedBasePath(indexPath_.parent_path(), text.baseName),
                             list_->Cell(row, 0), text};
    QDialog::accept();
}

std::optional<ImportedChoice> SelectImportedFile(const std::filesystem::path& indexPath,
                                                 QWidget* parent) {
    CSelectImportedFileDlg dialog(indexPath, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace tavlon::gui
