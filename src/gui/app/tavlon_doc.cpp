/*
 * Setters for the document's title and current book store a new value and emit the matching change
 * signal only when it differs, so listeners never receive repeats.
 */
#include "gui/app/tavlon_doc.h"

namespace tavlon::gui {

CTavlonDoc::CTavlonDoc() {
    font.SetFaceName(kHebrewFaceName);
}

void CTavlonDoc::SetTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    emit titleChanged(title_);
}

void CSourceDoc::SetCurrentBook(int book) {
    if (book == currentBook_)
        return;
    currentBook_ = book;
    emit currentBookChanged(book);
}

void CSourceDoc::SetTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    emit titleChanged(title_);
}

} // namespace tavlon::gui
