#pragma once
// WindowContext: what the windows of the program are handed by the code that opens them,
// instead of reaching for the application object: the program's files with the corpus opened,
// the shared minimum-skip cache and prescan depth of the ELS searches, the Hebrew font, the
// Hebrew field the keyboard and the dictionary type into, and the way to open other windows.
// The application fills one at start-up; every child frame carries it, so a view reads it from
// its frame. A window opened without one (some tests) has no files and opens nothing.

#include "gui/base/fonts.h"

#include "base/log_font.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QMdiArea;
class QObject;
class QWidget;

namespace tavlon {
class MinSkipCache;
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class CChildFrame;
class CHebInputWnd;

// The kinds of child window, in the order the application keeps their templates.
enum TemplateIndex {
    kMatrixTemplate,
    kElsSearchTemplate,
    kImportSearchTemplate,
    kGematriaTemplate,
    kBookTemplate,
    kTextSearchTemplate,
    kSourceTextTemplate,
    kTemplateCount
};

struct WindowContext {
    const ProgramFiles* files = nullptr;
    MinSkipCache* minSkipCache = nullptr;
    const std::atomic<int>* prescanDepth = nullptr; // set in Preferences
    LogFont hebrewFont = DefaultHebrewFont();
    QPointer<CHebInputWnd>* activeHebInput = nullptr;
    QWidget* mainWindow = nullptr; // the parent of the dialogs windows open for the program

    // A new window of a kind in the workspace, with a new document; nullptr when none opens.
    std::function<CChildFrame*(TemplateIndex kind)> openWindow;
    // A further frame of a kind on an existing document (a code matrix on its search's).
    std::function<CChildFrame*(TemplateIndex kind, QMdiArea* workspace,
                               std::shared_ptr<QObject> document)>
        openFrameOn;

    // The skips an ELS search tries first (Preferences); the default without a program.
    int PrescanDepth() const;
    // Records the Hebrew field that the on-screen keyboard and the dictionary type into.
    void SetActiveHebInput(CHebInputWnd* field) const;
};

} // namespace tavlon::gui
