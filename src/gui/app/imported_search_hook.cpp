#include "gui/app/imported_search_hook.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/els/search_els_imp_view.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/import/select_imported_file_dlg.h"
#include "gui/matrix/display_view_els.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list_box.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

namespace tavlon::gui {

namespace {

// Opens the first result's matrix once the search has listed it; for "text-source" a click
// on the matrix's first marked letter then opens the source text at that letter's line.
void OpenFirstMatrix(CSearchELSImpView* view, CMainFrame* frame, bool clickLetter) {
    QPointer<CSearchELSImpView> guard(view);
    QObject::connect(
        view, &CSearchELSView::searchFinished, view,
        [guard, frame, clickLetter](int) {
            if (!guard || guard->Results().empty())
                return;
            guard->ResultList()->SelectRow(0);
            guard->OpenResult(0);
            if (!clickLetter)
                return;
            QTimer::singleShot(300, frame, [frame] {
                QMdiSubWindow* window = frame->Workspace()->activeSubWindow();
                auto* matrix = window ? qobject_cast<CDisplayViewELS*>(window->widget()) : nullptr;
                if (!matrix || matrix->Content().words.empty())
                    return;
                const std::optional<QRect> cell =
                    matrix->CellRectOf(matrix->Content().words.front().start);
                if (!cell)
                    return;
                const QPointF at = cell->center();
                QMouseEvent press(QEvent::MouseButtonPress, at, matrix->viewport()->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(matrix->viewport(), &press);
            });
        },
        Qt::SingleShotConnection);
}

} // namespace

void OpenImportedSearchHook(CMainFrame* frame, const QString& openName) {
    const bool search = openName != "select-import";
    if (search) {
        // The library dialog comes first; the first text is chosen in it as a user would.
        auto* choose = new QTimer(frame);
        choose->setInterval(20);
        QObject::connect(choose, &QTimer::timeout, choose, [choose] {
            auto* dialog = qobject_cast<CSelectImportedFileDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            choose->deleteLater();
            choose->stop();
            dialog->List()->SelectRow(0);
            dialog->accept();
        });
        choose->start();
    }
    frame->RunCommand(ID_SEARCH_IMPORTED_ELS);
    if (!search)
        return;
    QMdiSubWindow* window = frame->Workspace()->activeSubWindow();
    auto* view = window ? qobject_cast<CSearchELSImpView*>(window->widget()) : nullptr;
    if (!view)
        return;
    // Larger for the rows, never below the size it opened at.
    window->resize(window->size().expandedTo(
        QSize(frame->Workspace()->width() * 4 / 5, frame->Workspace()->height() * 9 / 10)));
    view->WordList()->AddWord(std::string("code"));
    if (openName != "els-imported") {
        view->WordList()->AddWord(std::string("free"));
        OpenFirstMatrix(view, frame, openName == "text-source");
    }
    view->BeginSearch();
    // A next word typed in the text's letters, not yet added.
    view->Input()->SetText("free");
}

} // namespace tavlon::gui
