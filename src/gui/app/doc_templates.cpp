/*
 * Creates MDI child windows from document templates. OpenNewWindow makes a fresh document titled
 * with the template's name and running number, then hands it to OpenFrameOn, which wraps a
 * document in a child frame with the template's view, ties the frame title to the document's title
 * signal and adds the frame to the workspace. MakeDocTemplates fills one slot per template index
 * with resource id, title stem, document kind and view factory, and gives each the same window
 * context. Both open functions return nullptr when the template has no view factory.
 */
#include "gui/app/doc_templates.h"

#include "gui/book/book_viewer.h"
#include "gui/book/open_text_source.h"
#include "gui/els/search_els_imp_view.h"
#include "gui/els/search_els_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/gematria/gematria_view.h"
#include "gui/matrix/open_matrix.h"
#include "gui/text_search/text_search.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace tavlon::gui {

CChildFrame* DocTemplate::OpenNewWindow(QMdiArea* workspace) {
    if (!CanOpen())
        return nullptr;
    // For example, the first call on the ELS Search template gives "ELS Search 1" and leaves
    // nextNumber at 2; the number is used up even if the view then fails to open.
    const QString title = documentName + QString::number(nextNumber++);
    std::shared_ptr<QObject> document;
    // Source templates get a source document; every other kind gets a Tavlon document.
    if (kind == DocumentKind::Source) {
        auto source = std::make_shared<CSourceDoc>();
        source->SetTitle(title);
        document = source;
    } else {
        auto doc = std::make_shared<CTavlonDoc>();
        doc->SetTitle(title);
        document = doc;
    }
    return OpenFrameOn(workspace, std::move(document));
}

namespace {

// A window larger than the workspace (a high scale factor on a small screen) would be placed
// with its title bar or left edge out of reach; it opens with its top-left corner in view, and
// the workspace's scroll bars reach the rest.
void KeepTopLeftInView(QMdiSubWindow* frame, QMdiArea* workspace) {
    const QSize area = workspace->viewport()->size();
    const QRect placed = frame->geometry();
    // Example: viewport 800x600 and frame 1000x400 at (300,100): x = max(0, min(300, -200)) = 0
    // and y = max(0, min(100, 200)) = 100, so the frame moves to (0,100).
    const int x = std::max(0, std::min(placed.left(), area.width() - placed.width()));
    const int y = std::max(0, std::min(placed.top(), area.height() - placed.height()));
    // The frame moves only when the clamped corner differs from where it was placed.
    if (QPoint(x, y) != placed.topLeft())
        frame->move(x, y);
}

} // namespace

CChildFrame* DocTemplate::OpenFrameOn(QMdiArea* workspace, std::shared_ptr<QObject> document) {
    if (!CanOpen() || !document)
        return nullptr;
    auto* frame = new CChildFrame(resourceId, std::move(document), context);
    QWidget* view = createView(*frame);
    // If the factory makes no view, the frame is deleted so no empty frame is left behind.
    if (!view) {
        delete frame;
        return nullptr;
    }
    frame->setWidget(view);
    // The frame title follows the document's titleChanged signal; a document of neither class
    // leaves the title unset.
    if (auto* doc = qobject_cast<CTavlonDoc*>(frame->Document())) {
        frame->setWindowTitle(doc->Title());
        QObject::connect(doc, &CTavlonDoc::titleChanged, frame, &QWidget::setWindowTitle);
    } else if (auto* source = qobject_cast<CSourceDoc*>(frame->Document())) {
        frame->setWindowTitle(source->Title());
        QObject::connect(source, &CSourceDoc::titleChanged, frame, &QWidget::setWindowTitle);
    }
    workspace->addSubWindow(frame);
    frame->show();
    // Clamped after show, once the workspace has given the frame its position.
    KeepTopLeftInView(frame, workspace);
    return frame;
}

std::vector<DocTemplate> MakeDocTemplates(const WindowContext* context) {
    // Slots are set through the index constants, so the vector's order matches the template
    // indices whatever order the assignments appear in.
    std::vector<DocTemplate> templates(kTemplateCount);
    templates[kMatrixTemplate] = {200, "ELS Display ", DocumentKind::Tavlon, CreateDisplayViewELS};
    templates[kElsSearchTemplate] = {199, "ELS Search ", DocumentKind::Tavlon, CreateSearchELSView};
    templates[kImportSearchTemplate] = {201, "ELS Import Search ", DocumentKind::Tavlon,
                                        CreateSearchELSImpView};
    templates[kGematriaTemplate] = {131, "Gematria ", DocumentKind::Tavlon, CreateGematriaView};
    templates[kBookTemplate] = {130, "Bible Text ", DocumentKind::Source, CreateConcordance};
    templates[kTextSearchTemplate] = {132, "Text Search ", DocumentKind::Tavlon, CreateTextSearch};
    templates[kSourceTextTemplate] = {130, "ELS Imported Text Source ", DocumentKind::Tavlon,
                                      CreateTextView};
    // The braced assignments above leave context at its null default, so it is set here for every
    // template.
    for (DocTemplate& t : templates)
        t.context = context;
    return templates;
}

} // namespace tavlon::gui
