/*
 * Supplies the view for the imported-text-source template and opens such a window. The context's
 * openWindow makes the frame, and the frame's widget is taken as the view. The document is then
 * retitled, and finally the view loads the source at the given line.
 */
#include "gui/book/open_text_source.h"

#include "gui/book/text_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/frame/window_context.h"

namespace tavlon::gui {

QWidget* CreateTextView(CChildFrame&) {
    return new CTextView;
}

CTextView* OpenTextSource(const WindowContext& context, const QString& basePath, std::uint32_t line,
                          bool leftToRight, const LogFont& font,
                          const std::array<std::uint8_t, 256>& sourceMap) {
    // A context without an openWindow callback, or a frame whose widget is not a CTextView, gives
    // nullptr before anything is read or retitled.
    CChildFrame* frame = context.openWindow ? context.openWindow(kSourceTextTemplate) : nullptr;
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
