#pragma once
// CSearchELSImpView: the ELS search window over a text the user imported. It is the ELS search
// window given the imported text as its text source: the text is chosen in "Select Imported
// File" before the window opens, and a window without a text is never shown.

#include "gui/els/search_els_view.h"
#include "gui/import/select_imported_file_dlg.h"

namespace tavlon::gui {

class CSearchELSImpView : public CSearchELSView {
    Q_OBJECT
public:
    CSearchELSImpView(CChildFrame& frame, ImportedChoice text, QWidget* parent = nullptr);

    const ImportedChoice& Text() const { return choice_; }

private:
    ImportedChoice choice_;
};

// The view factory of the "ELS Import Search" template: asks for the text first; nullptr (no
// window, no message) when the user cancels.
QWidget* CreateSearchELSImpView(CChildFrame& frame);

} // namespace tavlon::gui
