/*
 * Chooses and writes saved result lists. ChooseResultsFile seeds the dialog from the path that
 * SaveLastResultsFile recorded, falls back to the program files' results folder, and preselects
 * the filter for that path's suffix. SaveResultsFile builds the whole output in memory according
 * to the chosen name's suffix and writes it with WriteUserFile. Only on success does it record the
 * folder and path that seed the next dialog.
 */
#include "gui/base/results_file.h"

#include "gui/base/message_box.h"
#include "gui/base/settings.h"

#include "base/atomic_file.h"
#include "files/program_files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <sstream>

namespace tavlon::gui {

const char* const kResultFileFilters =
    "CSV table (*.csv);;JSON (*.json);;HTML page (*.html *.htm);;RTF report (*.rtf)";

namespace {

// The suffix must be followed by a space or ')', so it matches a whole pattern: "htm" finds
// "*.htm)" in the HTML filter. A suffix that no filter lists gets the first filter, CSV.
QString FilterOfSuffix(const QString& suffix) {
    const QStringList filters = QString(kResultFileFilters).split(";;");
    for (const QString& filter : filters)
        if (filter.contains("*." + suffix + " ") || filter.contains("*." + suffix + ")"))
            return filter;
    return filters.constFirst();
}

} // namespace

QString ChooseResultsFile(QWidget* parent, const ProgramFiles* files) {
    // In the folder and format of the last save, while that folder is there.
    const QFileInfo last(LoadLastResultsFile());
    QString suffix = last.suffix().toLower();
    if (suffix.isEmpty())
        suffix = "csv";
    QString folder = last.absolutePath();
    // An empty saved path, or a folder that no longer exists, falls back to the results folder, or
    // to an empty folder when files is null.
    if (last.filePath().isEmpty() || !QFileInfo(folder).isDir())
        folder = files
                     ? QString::fromStdString(files->DialogFolder(SavedFileKind::kResults).string())
                     : QString();
    QFileDialog dialog(parent, "Save Results As", QDir(folder).filePath("results." + suffix),
                       kResultFileFilters);
    dialog.selectNameFilter(FilterOfSuffix(suffix));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool SaveResultsFile(QWidget* parent, const ProgramFiles* files, const QString& chosen,
                     const ResultsToSave& results) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    std::ostringstream out(std::ios::binary);
    bool written = true;
    // JSON goes through the generic table writer unless the window gives its own JSON writer. RTF
    // needs the window's writer; without one, the name is refused like an unknown suffix.
    if (suffix == "csv" || suffix == "html" || suffix == "htm" ||
        (suffix == "json" && !results.json)) {
        const TableFormat format = suffix == "csv"    ? TableFormat::kCsv
                                   : suffix == "json" ? TableFormat::kJson
                                                      : TableFormat::kHtml;
        written = WriteResultTable(out, format, results.table);
    } else if (suffix == "json") {
        written = results.json(out);
    } else if (suffix == "rtf" && results.rtf) {
        written = results.rtf(out);
    } else {
        ShowMessage(parent, "Results are saved as CSV, JSON, HTML or RTF: end the file name with "
                            ".csv, .json, .html or .rtf.");
        return false;
    }
    // This reason is shown when writing to memory fails, because WriteUserFile is then never
    // called to fill why.
    std::string why = "the results could not be written";
    if (!written || !WriteUserFile(chosen.toStdString(), out.str(), &why)) {
        ShowMessage(parent,
                    QString("The results were not saved.\n%1").arg(QString::fromStdString(why)));
        return false;
    }
    // The folder is kept and the path recorded only after a successful write, so a failed save
    // leaves the next dialog where it was.
    if (files)
        files->KeepDialogFolder(SavedFileKind::kResults, chosen.toStdString());
    SaveLastResultsFile(QFileInfo(chosen).absoluteFilePath());
    return true;
}

} // namespace tavlon::gui
