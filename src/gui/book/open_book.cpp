/*
 * Opens a viewer window through the context's openWindow callback and moves it to a letter or a
 * verse. OpenBook returns nullptr when the context has no callback, no frame comes back, or the
 * frame's widget is not a CConcordance. The other two calls build on OpenBook and stop there in
 * the same cases.
 */
#include "gui/book/open_book.h"

#include "gui/book/book_viewer.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/frame/window_context.h"

namespace tavlon::gui {

CConcordance* OpenBook(const WindowContext& context, const QString& title) {
    CChildFrame* frame = context.openWindow ? context.openWindow(kBookTemplate) : nullptr;
    auto* view = frame ? qobject_cast<CConcordance*>(frame->widget()) : nullptr;
    if (!view)
        return nullptr;
    if (!title.isEmpty())
        if (auto* document = qobject_cast<CSourceDoc*>(frame->Document()))
            document->SetTitle(title);
    return view;
}

CConcordance* OpenBookAtLetter(const WindowContext& context, int text, qint64 position,
                               bool markVerse, const QString& title) {
    CConcordance* view = OpenBook(context, title);
    if (!view)
        return nullptr;
    // The viewer takes 1-based letter numbers, so position 0 becomes letter 1.
    view->GoToLetter(text, position + 1);
    if (markVerse)
        view->MarkVerseAt(text, position + 1);
    return view;
}

CConcordance* OpenBookAtVerse(const WindowContext& context, int verse, bool markVerse,
                              const std::vector<std::string>& englishWords,
                              const std::vector<std::string>& hebrewWords, const QString& title) {
    CConcordance* view = OpenBook(context, title);
    if (!view)
        return nullptr;
    view->GoToVerse(verse);
    if (markVerse)
        view->MarkVerse(verse);
    // Text 0 is the English pane and text 1 the Hebrew.
    for (const std::string& word : englishWords)
        view->AddHighlightWord(0, word);
    for (const std::string& word : hebrewWords)
        view->AddHighlightWord(1, word);
    return view;
}

} // namespace tavlon::gui
