/*
 * Writes a report through WriteUserFile, then passes its file URL to a replaceable opener, and
 * tells the user in a message box which of the two steps failed.
 */
#include "gui/base/report_file.h"

#include "gui/base/message_box.h"

#include "base/atomic_file.h"

#include <QDesktopServices>

namespace tavlon::gui {

namespace {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

ReportOpener DesktopReportOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool ShowReport(QWidget* parent, const std::filesystem::path& path, const std::string& rtf,
                const ReportOpener& open) {
    std::string error;
    // The opener is never called when the write fails.
    if (!WriteUserFile(path, rtf, &error)) {
        ShowMessage(parent, QString("The report could not be written to %1.\n%2")
                                .arg(PathText(path), QString::fromStdString(error)));
        return false;
    }
    // A null opener counts the same as one that reports failure: the file stays written, and the
    // message gives its path.
    if (!open || !open(QUrl::fromLocalFile(PathText(path)))) {
        ShowMessage(parent,
                    QString("No program was found to open the report.\nIt was written to %1")
                        .arg(PathText(path)));
        return false;
    }
    return true;
}

} // namespace tavlon::gui
