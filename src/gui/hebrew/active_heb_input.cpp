#include "gui/hebrew/active_heb_input.h"

#include "gui/app/tavlon_app.h"
#include "gui/hebrew/heb_input_wnd.h"

#include <QMdiSubWindow>

namespace tavlon::gui {

void KeepActiveHebInput(QMdiSubWindow& frame, CHebInputWnd* input) {
    if (CTavlonApp* app = CTavlonApp::Instance())
        app->activeHebInput = input;
    QObject::connect(&frame, &QMdiSubWindow::windowStateChanged, input,
                     [input](Qt::WindowStates, Qt::WindowStates now) {
                         if (CTavlonApp* app = CTavlonApp::Instance();
                             app && (now & Qt::WindowActive))
                             app->activeHebInput = input;
                     });
}

} // namespace tavlon::gui
