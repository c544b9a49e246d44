// The File menu of the ELS search window: saving and loading the word list, the report of the
// results, and the results saved for other programs.

#include "gui/els/search_els_view.h"

#include "gui/base/message_box.h"
#include "gui/base/report_file.h"
#include "gui/base/results_file.h"
#include "gui/frame/commands.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list_box.h"

#include "els/els_report.h"
#include "els/row_writer.h"
#include "els/saved_words.h"
#include "files/program_files.h"
#include "report/report_about.h"

#include <QFileDialog>

#include <ctime>
#include <sstream>

namespace tavlon::gui {

namespace {

constexpr const char* kSavedSearchFilter = "Saved Searches (*.sav)";

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

// The view claims only the four File menu commands and answers false for any other id. Saving
// words needs at least one word in the list. Exporting and Save Results As need the session to
// allow its results and at least one listed row.
bool CSearchELSView::IsCommandEnabled(int commandId) const {
    switch (commandId) {
    case ID_SAVE_SEARCH_WORDS:
        return form_.wordList->Count() > 0;
    case ID_LOAD_SEARCH_WORDS:
        return true;
    case ID_EXPORT_RESULTS:
    case ID_SAVE_RESULTS_AS:
        return session_.CanUseResults() && form_.resultList->RowCount() > 0;
    default:
        return false;
    }
}

void CSearchELSView::OnCommand(int commandId) {
    // The enabling rules are checked again here, so a command that arrives while disabled does
    // nothing, for example saving words from an empty list.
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
    case ID_SAVE_RESULTS_AS:
        SaveResultsAs();
        break;
    default:
        break;
    }
}

// Returns an empty string when the dialog is cancelled or selects no file. The chosen path goes to
// KeepDialogFolder under the same kind that DialogFolder reads from when the next dialog opens.
QString CSearchELSView::ChooseFileWithDialog(bool save) {
    // Without the program's files the dialog opens where it chooses.
    const QString folder =
        files_ ? PathText(files_->DialogFolder(SavedFileKind::kSearchWords)) : QString();
    QFileDialog dialog(this, save ? "Save ELS Search as..." : "Load ELS Search", folder,
                       kSavedSearchFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("sav");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    if (files_)
        files_->KeepDialogFolder(SavedFileKind::kSearchWords, chosen.toStdString());
    return chosen;
}

void CSearchELSView::SaveSearchWords() {
    // With no chooser set, the path stays empty and nothing is saved, without any message.
    const QString chosen = chooseFile ? chooseFile(true) : QString();
    if (chosen.isEmpty())
        return;
    // The words are saved with the text's face name and the present options. Any status other than
    // Ok is shown, with the message passed by data and size so that it needs no terminating zero.
    const SavedWordsStatus status = tavlon::SaveSearchWords(
        chosen.toStdString(), form_.wordList->Words(), text_.FaceName(), options_);
    if (status != SavedWordsStatus::Ok)
        ShowMessage(this, QString::fromLatin1(SavedWordsMessage(status).data(),
                                              static_cast<int>(SavedWordsMessage(status).size())));
}

void CSearchELSView::LoadSearchWords() {
    const QString chosen = chooseFile ? chooseFile(false) : QString();
    if (chosen.isEmpty())
        return;
    // Words load into a local vector, so a failed load leaves the word list as it was.
    std::vector<SearchWord> words;
    // Only a whole file of the right kind changes the options; the cyclic flag stays ours.
    const SavedWordsStatus status =
        tavlon::LoadSearchWords(chosen.toStdString(), text_.FaceName(), words, options_);
    if (status != SavedWordsStatus::Ok) {
        ShowMessage(this, QString::fromLatin1(SavedWordsMessage(status).data(),
                                              static_cast<int>(SavedWordsMessage(status).size())));
        return;
    }
    // A file saved over another text may name a range this text does not have.
    text_.ApplyPolicy(options_);
    // A load replaces the list rather than adding to it: the list is cleared, then each loaded
    // word is added in file order.
    form_.wordList->Clear();
    for (const SearchWord& word : words)
        form_.wordList->AddWord(word);
}

// Each list row's data holds an index into rows_. For example, after a sort by proximity, row 0
// may carry 3, so rows_[3] comes first. The result has exactly RowCount entries.
std::vector<ElsResultRow> CSearchELSView::ShownRows() const {
    // As the list shows them now, after any sorting.
    std::vector<ElsResultRow> shown;
    shown.reserve(static_cast<size_t>(form_.resultList->RowCount()));
    for (int row = 0; row < form_.resultList->RowCount(); ++row)
        shown.push_back(rows_[static_cast<size_t>(form_.resultList->RowData(row).toInt())]);
    return shown;
}

QString CSearchELSView::ChooseResultsFileWithDialog() {
    return ChooseResultsFile(this, files_);
}

bool CSearchELSView::SaveResultsAs() {
    const QString chosen = chooseResultsFile ? chooseResultsFile() : QString();
    if (chosen.isEmpty())
        return false;
    const std::vector<ElsResultRow> shown = ShownRows();
    // The table holds the shown rows' texts in list order. The json and rtf writers capture these
    // locals by reference, so they can run only while SaveResultsFile runs.
    ResultsToSave results;
    results.table.title = "ELS Search Results";
    results.table.about = ReportAbout(shown.size());
    results.table.columns.assign(kElsResultColumns.begin(), kElsResultColumns.end());
    for (const ElsResultRow& row : shown)
        results.table.rows.push_back({row.location, row.proximity, row.line, row.skips});
    results.json = [&](std::ostream& out) {
        ElsRowWriter writer(out, ElsRowWriter::Format::kJson);
        for (const ElsResultRow& row : shown)
            writer.Write(results_[static_cast<size_t>(row.sort.index)]);
        writer.Finish();
        // The writer reports success as the stream's state after Finish.
        return static_cast<bool>(out);
    };
    results.rtf = [&](std::ostream& out) {
        // The RTF reuses the about lines already made for the table, so both formats carry the
        // same stamp.
        return text_.WriteReport(out, listedWords_, results.table.about, shown);
    };
    return SaveResultsFile(this, files_, chosen, results);
}

// The listed search's lines are copied, so listedAbout_ stays unchanged, and the stamp lines for
// the present time and the row count follow them.
std::vector<std::string> CSearchELSView::ReportAbout(std::size_t rows) const {
    std::vector<std::string> about = listedAbout_;
    for (std::string& line : StampLines(MakeReportStamp(std::time(nullptr)), rows))
        about.push_back(std::move(line));
    return about;
}

void CSearchELSView::ExportResults() {
    const std::vector<ElsResultRow> shown = ShownRows();
    // Without the program's files there is no report file to write to, so the command does
    // nothing.
    if (!files_)
        return;
    // The report is built in memory first. On failure, only a message naming the report file
    // appears.
    std::ostringstream rtf(std::ios::binary);
    if (!text_.WriteReport(rtf, listedWords_, ReportAbout(shown.size()), shown)) {
        ShowMessage(
            this,
            QString("The report could not be written to %1.").arg(PathText(files_->ReportFile())));
        return;
    }
    ShowReport(this, files_->ReportFile(), rtf.str(), openReport);
}

} // namespace tavlon::gui
