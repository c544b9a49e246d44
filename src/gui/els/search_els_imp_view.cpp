/*
 * Creates the imported-text ELS window after the user picks a text: the factory runs the selection
 * dialog, and the view passes the chosen text's folder, text and title to the ELS view.
 */
#include "gui/els/search_els_imp_view.h"

#include "gui/frame/child_frame.h"

#include "files/program_files.h"

#include <utility>

namespace tavlon::gui {

CSearchELSImpView::CSearchELSImpView(CChildFrame& frame, ImportedChoice text, QWidget* parent)
    : CSearchELSView(frame, ElsTextSource(text.basePath.parent_path(), text.text), text.title,
                     parent),
      choice_(std::move(text)) {}

QWidget* CreateSearchELSImpView(CChildFrame& frame) {
    const WindowContext& context = frame.Context();
    if (!context.files)
        return nullptr;
    std::optional<ImportedChoice> chosen =
        SelectImportedFile(context.files->ImportIndex(), context.mainWindow);
    // A cancelled dialog or an empty base path gives no window.
    if (!chosen || chosen->basePath.empty())
        return nullptr;
    return new CSearchELSImpView(frame, std::move(*chosen));
}

} // namespace tavlon::gui
