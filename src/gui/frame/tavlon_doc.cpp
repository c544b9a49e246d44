/*
 * Setters here emit their change signal only when the value really changes, and an imported text's
 * description is copied into the window family's shared document.
 */
#include "gui/frame/tavlon_doc.h"

namespace tavlon::gui {

CTavlonDoc::CTavlonDoc() {
    font.SetFaceName(kHebrewFaceName);
}

void CTavlonDoc::SetTitle(const QString& title) {
    // An unchanged title emits nothing, so listeners never react to a no-op.
    if (title == title_)
        return;
    title_ = title;
    emit titleChanged(title_);
}

void CTavlonDoc::DescribeImportedText(const ImportedText& text,
                                      const std::filesystem::path& basePath, const LogFont& font) {
    // The parameter hides the member of the same name, so this-> is needed.
    this->font = font;
    rightToLeft = text.RightToLeft() ? 1 : 0;
    leftToRight = text.RightToLeft() ? 0 : 1;
    importedText = 1;
    importedPath = QString::fromStdString(basePath.string());
    letterMap = text.codeChars;
    sourceMap = text.charMap;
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
