#include "gui/book/open_book.h"

#include "gui/app/child_frame.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/app/tavlon_doc.h"
#include "gui/book/concordance.h"

namespace tavlon::gui {

CConcordance* OpenBook(const QString& title) {
    CTavlonApp* app = CTavlonApp::Instance();
    if (!app || !app->MainFrame())
        return nullptr;
    CChildFrame* frame = app->Template(kBookTemplate).OpenNewWindow(app->MainFrame()->Workspace());
    auto* view = frame ? qobject_cast<CConcordance*>(frame->widget()) : nullptr;
    if (!view)
        return nullptr;
    if (!title.isEmpty())
        if (auto* document = qobject_cast<CSourceDoc*>(frame->Document()))
            document->SetTitle(title);
    return view;
}

CConcordance* OpenBookAtLetter(int text, qint64 position, bool markVerse, const QString& title) {
    CConcordance* view = OpenBook(title);
    if (!view)
        return nullptr;
    view->GoToLetter(text, position + 1);
    if (markVerse)
        view->MarkVerseAt(text, position + 1);
    return view;
}

CConcordance* OpenBookAtVerse(int verse, bool markVerse,
                              const std::vector<std::string>& englishWords,
                              const std::vector<std::string>& hebrewWords, const QString& title) {
    CConcordance* view = OpenBook(title);
    if (!view)
        return nullptr;
    view->GoToVerse(verse);
    if (markVerse)
        view->MarkVerse(verse);
    for (const std::string& word : englishWords)
        view->AddHighlightWord(0, word);
    for (const std::string& word : hebrewWords)
        view->AddHighlightWord(1, word);
    return view;
}

} // namespace tavlon::gui
