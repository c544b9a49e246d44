/*
 * Registers a Hebrew field as the active one at once, and again each time its frame becomes
 * active. The connection's context object is input, so the connection ends when input is
 * destroyed.
 */
#include "gui/hebrew/active_heb_input.h"

#include "gui/frame/child_frame.h"
#include "gui/hebrew/heb_input_wnd.h"

namespace tavlon::gui {

void KeepActiveHebInput(CChildFrame& frame, CHebInputWnd* input) {
    frame.Context().SetActiveHebInput(input);
    QObject::connect(&frame, &QMdiSubWindow::windowStateChanged, input,
                     [&frame, input](Qt::WindowStates, Qt::WindowStates now) {
                         if (now & Qt::WindowActive)
                             frame.Context().SetActiveHebInput(input);
                     });
}

} // namespace tavlon::gui
