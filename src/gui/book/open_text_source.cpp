#include "gui/book/open_text_source.h"

#include "gui/app/child_frame.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/app/tavlon_doc.h"
#include "gui/book/text_view.h"

namespace tavlon::gui {

QWidget* CreateTextView(CChildFrame&) {
    return new CTextView;
}

CTextView* OpenTextSource(const QString& basePath, std::uint32_t line, bool leftToRight,
                          const LogFont& font, const std::array<std::uint8_t, 256>& sourceMap) {
    CTavlonApp* app = CTavlonApp::Instance();
    if (!app || !app->MainFrame())
        return nullptr;
    CChildFrame* frame =
        app->Template(kSourceTextTemplate).OpenNewWindow(app->MainFrame()->Workspace());
    auto* view = frame ? qobject_cast<CTextView*>(frame->widget()) : nullptr;
    if (!view)
        return nullptr;
    // Each such window is titled alike, without a running number.
    if (auto* document = qobject_cast<CTavlonDoc*>(frame->Document()))
        document->SetTitle("ELS Imported Text Source");
    view->OpenSource(basePath, line, leftToRight, font, sourceMap);
    return view;
}

} // namespace tavlon::gui
