#pragma once
// The report of a search window: written to the report file the program's files name
// (data.rtf, replacing the last one) and opened in the desktop's viewer for RTF files. The
// opener is replaceable, so tests never start a real viewer.

#include <QUrl>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace tavlon::gui {

using ReportOpener = std::function<bool(const QUrl&)>;

// The desktop's viewer (QDesktopServices::openUrl; no shell).
ReportOpener DesktopReportOpener();

// Writes rtf to path and opens it with open. What went wrong is told in a message
// box: a file that could not be written (nothing is opened then), or no program to open it.
// Returns whether the report was written and opened.
bool ShowReport(QWidget* parent, const std::filesystem::path& path, const std::string& rtf,
                const ReportOpener& open);

} // namespace tavlon::gui
