/*
 * Copies a search session's state onto a window's controls: each button enabled by what the
 * session allows, the bar set to its percent, then the count label.
 */
#include "gui/widgets/session_controls.h"

#include "gui/widgets/percent_bar.h"

#include "base/search_session.h"

#include <QLabel>
#include <QWidget>

namespace tavlon::gui {

void ShowSessionControls(const SearchSession& session, QWidget* begin, QWidget* cancel,
                         PercentBar* bar, QLabel* count) {
    begin->setEnabled(session.CanBegin());
    cancel->setEnabled(session.CanCancel());
    bar->SetPos(session.Percent());
    ShowResultCount(session, count);
}

void ShowResultCount(const SearchSession& session, QLabel* count) {
    // A null label is skipped, so a window without a count may pass nullptr.
    if (count)
        count->setText(QString::fromStdString(session.CountText()));
}

} // namespace tavlon::gui
