// The File menu of the ELS search window: saving and loading the word list, and the report of
// the results.

#include "gui/els/search_els_view.h"

#include "gui/app/commands.h"
#include "gui/base/message_box.h"
#include "gui/base/report_file.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list.h"

#include "corpus/program_files.h"
#include "els/els_report.h"
#include "els/saved_words.h"
#include "els/search_setup.h"
#include "import/imported_els_report.h"

#include <QDir>
#include <QFileDialog>

#include <sstream>

namespace tavlon::gui {

namespace {

constexpr const char* kSavedSearchFolder = "ELS";
constexpr const char* kSavedSearchFilter = "Saved Searches (*.sav)";

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

std::string CSearchELSView::WordsFaceName() const {
    return imported_ ? imported_->text.font.FaceName() : std::string(kHebrewFaceName);
}

bool CSearchELSView::IsCommandEnabled(int commandId) const {
    switch (commandId) {
    case ID_SAVE_SEARCH_WORDS:
        return wordList_->Count() > 0;
    case ID_LOAD_SEARCH_WORDS:
        return true;
    case ID_EXPORT_RESULTS:
        return phase_ == ElsSearchPhase::kIdle && resultList_->RowCount() > 0;
    default:
        return false;
    }
}

void CSearchELSView::OnCommand(int commandId) {
    if (!IsCommandEnabled(commandId))
        return;
    switch (commandId) {
    case ID_SAVE_SEARCH_WORDS:
        SaveSearchWords();
        break;
    case ID_LOAD_SEARCH_WORDS:
        LoadSearchWords();
        break;
    case ID_EXPORT_RESULTS:
        ExportResults();
        break;
    default:
        break;
    }
}

QString CSearchELSView::ChooseFileWithDialog(bool save) {
    const QString folder =
        files_ ? PathText(files_->UserFolder() / kSavedSearchFolder) : QDir::currentPath();
    QFileDialog dialog(this, save ? "Save ELS Search as..." : "Load ELS Search", folder,
                       kSavedSearchFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("sav");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void CSearchELSView::SaveSearchWords() {
    const QString chosen = chooseFile ? chooseFile(true) : QString();
    if (chosen.isEmpty())
        return;
    const SavedWordsStatus status = tavlon::SaveSearchWords(
        chosen.toStdString(), wordList_->Words(), WordsFaceName(), options_);
    if (status != SavedWordsStatus::Ok)
        ShowMessage(this, QString::fromLatin1(SavedWordsMessage(status).data(),
                                              static_cast<int>(SavedWordsMessage(status).size())));
}

void CSearchELSView::LoadSearchWords() {
    const QString chosen = chooseFile ? chooseFile(false) : QString();
    if (chosen.isEmpty())
        return;
    std::vector<SearchWord> words;
    // Only a whole file of the right kind changes the options; the cyclic flag stays ours.
    const SavedWordsStatus status =
        tavlon::LoadSearchWords(chosen.toStdString(), WordsFaceName(), words, options_);
    if (status != SavedWordsStatus::Ok) {
        ShowMessage(this, QString::fromLatin1(SavedWordsMessage(status).data(),
                                              static_cast<int>(SavedWordsMessage(status).size())));
        return;
    }
    if (imported_) {
        // A file saved from a Hebrew window carries a range; this window searches the whole text.
        options_.entireRangeOnly = 1;
        options_.rangeStart = options_.rangeEnd = 0;
        options_.reverseForDisplay = wordList_->RightToLeft() ? 1 : 0;
    } else if (options_.entireRangeOnly) {
        // Words saved from an imported Hebrew text share the Hebrew font, but their options name
        // no range of the Bible: this window takes its first range, and its own direction.
        options_.entireRangeOnly = 0;
        options_.reverseForDisplay = 1;
        if (files_)
            static_cast<void>(SelectRange(options_, 0, files_->Tables().corpusRanges));
    }
    wordList_->Clear();
    for (const SearchWord& word : words)
        wordList_->AddWord(word);
}

void CSearchELSView::ExportResults() {
    // The report lists the rows as the list shows them now, after any sorting.
    std::vector<ElsResultRow> shown;
    shown.reserve(static_cast<size_t>(resultList_->RowCount()));
    for (int row = 0; row < resultList_->RowCount(); ++row)
        shown.push_back(rows_[static_cast<size_t>(resultList_->RowData(row).toInt())]);
    const std::vector<SearchWord> words = wordList_->Words();

    std::ostringstream rtf(std::ios::binary);
    const std::filesystem::path folder =
        files_ ? files_->UserFolder() : std::filesystem::current_path();
    const bool written =
        imported_ ? WriteImportedElsReport(rtf, imported_->text.font, imported_->text.RightToLeft(),
                                           imported_->text.title, words, shown)
                  : WriteElsReport(rtf, words, shown);
    if (!written) {
        ShowMessage(this, QString("The report could not be written to %1.")
                              .arg(QString::fromStdString((folder / kReportFileName).string())));
        return;
    }
    ShowReport(this, folder, rtf.str(), openReport);
}

} // namespace tavlon::gui
