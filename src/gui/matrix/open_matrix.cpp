#include "gui/matrix/open_matrix.h"

#include "gui/book/open_book.h"
#include "gui/frame/child_frame.h"
#include "gui/matrix/display_view_els.h"

#include "els/matrix_layout.h"

#include <QMdiArea>

namespace tavlon::gui {

QWidget* CreateDisplayViewELS(CChildFrame& frame) {
    auto* view = new CDisplayViewELS(frame);
    // A clicked letter opens the Hebrew text there with its verse marked; queued, so the new
    // window comes up after the click has been handled.
    QObject::connect(
        view, &CDisplayViewELS::letterClicked, view,
        [context = frame.Context()](qint64 position) {
            OpenBookAtLetter(context, 1, position, true, "ELS Text Location");
        },
        Qt::QueuedConnection);
    return view;
}

CDisplayViewELS* OpenElsMatrix(CChildFrame& searchFrame, const ElsResult& result,
                               std::int64_t clickFirst, std::int64_t clickLast,
                               const SearchDescription& search) {
    const WindowContext& context = searchFrame.Context();
    CChildFrame* frame = context.openFrameOn
                             ? context.openFrameOn(kMatrixTemplate, searchFrame.mdiArea(),
                                                   searchFrame.SharedDocument())
                             : nullptr;
    auto* view = frame ? qobject_cast<CDisplayViewELS*>(frame->widget()) : nullptr;
    if (!view)
        return nullptr;
    const MatrixContent content = MatrixOfResult(result);
    view->SetMatrixSize(content.columns, content.rows);
    view->SetMatrixStart(content.start, content.lineLength);
    view->SetClickRange(clickFirst, clickLast);
    // The words go in the result's word order, so a shared letter shows the later word.
    for (const MatrixWord& word : content.words)
        view->AddMarkedWord(word.start, word.skip, word.length, word.colour);
    view->ShowLegend(result, search.words, search.range);
    if (QMdiArea* workspace = frame->mdiArea())
        view->OpenAtReadableSize(workspace->viewport()->size());
    return view;
}

} // namespace tavlon::gui
