/*
 * Builds a workspace child frame that keeps a menu id, a shared document and its own copy of the
 * window context, and turns its size limits into Qt minimum and maximum sizes.
 * KeepOpeningSizeAsMinimum has to run once the frame has its opening size.
 */
#include "gui/frame/child_frame.h"

#include "gui/frame/command_target.h"

namespace tavlon::gui {

CChildFrame::CChildFrame(int menuId, std::shared_ptr<QObject> document,
                         const WindowContext* context, QWidget* parent)
    : QMdiSubWindow(parent), menuId_(menuId), document_(std::move(document)),
      context_(context ? *context : WindowContext()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

CommandTarget* CChildFrame::Target() const {
    // Null when there is no view or the view does not implement CommandTarget.
    return dynamic_cast<CommandTarget*>(widget());
}

void CChildFrame::ApplyLimits() {
    if (!limitsActive)
        return;
    // A positive component sets the minimum, and a negative one counts as 0. For the maximum, a
    // zero component means QWIDGETSIZE_MAX, so (0,400) leaves the width free and caps the height
    // at 400.
    if (limits.minTrackSize.x() > 0 || limits.minTrackSize.y() > 0)
        setMinimumSize(std::max(0, limits.minTrackSize.x()), std::max(0, limits.minTrackSize.y()));
    if (limits.maxTrackSize.x() > 0 || limits.maxTrackSize.y() > 0)
        setMaximumSize(limits.maxTrackSize.x() > 0 ? limits.maxTrackSize.x() : QWIDGETSIZE_MAX,
                       limits.maxTrackSize.y() > 0 ? limits.maxTrackSize.y() : QWIDGETSIZE_MAX);
}

void CChildFrame::KeepOpeningSizeAsMinimum() {
    limits.minTrackSize = QPoint(width(), height());
    limitsActive = 1;
    ApplyLimits();
}

} // namespace tavlon::gui
