#include "gui/widgets/session_controls.h"

#include "gui/widgets/percent_bar.h"

#include "base/search_session.h"

#include <QWidget>

namespace tavlon::gui {

void ShowSessionControls(const SearchSession& session, QWidget* begin, QWidget* cancel,
                         PercentBar* bar) {
    begin->setEnabled(session.CanBegin());
    cancel->setEnabled(session.CanCancel());
    bar->SetPos(session.Percent());
}

} // namespace tavlon::gui
