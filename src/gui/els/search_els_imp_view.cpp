#include "gui/els/search_els_imp_view.h"

#include "gui/app/main_frame.h"
#include "gui/app/tavlon_app.h"

#include "corpus/program_files.h"

#include <utility>

namespace tavlon::gui {

CSearchELSImpView::CSearchELSImpView(CChildFrame& frame, ImportedChoice text, QWidget* parent)
    : CSearchELSView(frame, std::move(text), parent) {}

QWidget* CreateSearchELSImpView(CChildFrame& frame) {
    CTavlonApp* app = CTavlonApp::Instance();
    if (!app || !app->files)
        return nullptr;
    std::optional<ImportedChoice> chosen =
        SelectImportedFile(app->files->ImportIndex(), app->MainFrame());
    if (!chosen || chosen->basePath.empty())
        return nullptr;
    return new CSearchELSImpView(frame, std::move(*chosen));
}

} // namespace tavlon::gui
