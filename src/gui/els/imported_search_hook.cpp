/*
 * Runs the imported ELS search command for a start name. Only for "els-imported" does a timer
 * accept the library dialog with its first row, after which the new window is sized, searched for
 * one word and left with another typed.
 */
#include "gui/els/imported_search_hook.h"

#include "gui/app/commands.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/els/search_els_imp_view.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <string>

namespace tavlon::gui {

void OpenImportedSearchHook(CMainFrame* frame, const QString& openName) {
    if (openName == "els-imported") {
        // The library dialog comes first; the first text is chosen in it as a user would.
        auto* choose = new QTimer(frame);
        // Started before RunCommand, which shows the dialog; it ticks every 20 ms until the dialog
        // is the active modal widget.
        choose->setInterval(20);
        QObject::connect(choose, &QTimer::timeout, choose, [choose] {
            auto* dialog = qobject_cast<CSelectImportedFileDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // deleteLater defers deletion to the event loop, so the timer outlives this slot.
            choose->deleteLater();
            choose->stop();
            dialog->List()->SelectRow(0);
            dialog->accept();
        });
        choose->start();
    }
    frame->RunCommand(ID_SEARCH_IMPORTED_ELS);
    if (openName != "els-imported")
        return;
    QMdiSubWindow* window = frame->Workspace()->activeSubWindow();
    auto* view = window ? qobject_cast<CSearchELSImpView*>(window->widget()) : nullptr;
    // Without a CSearchELSImpView in the active sub-window nothing more is done.
    if (!view)
        return;
    // A 1000 by 800 workspace gives an 800 by 720 window.
    window->resize(frame->Workspace()->width() * 4 / 5, frame->Workspace()->height() * 9 / 10);
    view->WordList()->AddWord(std::string("code"));
    view->BeginSearch();
    // A next word typed in the text's letters, not yet added.
    view->Input()->SetText("free");
}

} // namespace tavlon::gui
