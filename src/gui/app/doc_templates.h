#pragma once
// The seven kinds of child window, each a template of (resource id, document kind, view). The
// id names the window's menu and its title ("ELS Search 1", "ELS Search 2", ...). A template
// whose view is not part of the program yet has no view factory, and the commands that would
// open it stay disabled.

#include "gui/frame/window_context.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QObject;
class QWidget;

namespace tavlon::gui {

class CChildFrame;

enum class DocumentKind { Tavlon, Source };

// Makes the view of a new frame; the frame carries the document.
using ViewFactory = std::function<QWidget*(CChildFrame& frame)>;

struct DocTemplate {
    int resourceId = 0;
    QString documentName; // the title of new windows, followed by a running number
    DocumentKind kind = DocumentKind::Tavlon;
    ViewFactory createView;
    int nextNumber = 1;
    const WindowContext* context = nullptr; // handed to every frame the template opens

    bool CanOpen() const { return static_cast<bool>(createView); }

    // A new document with its frame and view, shown in the workspace; nullptr when the template
    // has no view.
    CChildFrame* OpenNewWindow(QMdiArea* workspace);
    // A further frame and view on an existing document (a code matrix on a search's document).
    CChildFrame* OpenFrameOn(QMdiArea* workspace, std::shared_ptr<QObject> document);
};

// The templates in the order of TemplateIndex; their frames carry context.
std::vector<DocTemplate> MakeDocTemplates(const WindowContext* context = nullptr);

} // namespace tavlon::gui
