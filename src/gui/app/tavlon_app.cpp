/*
 * Starts and ends the program and opens child windows on command. InitInstance stops with a
 * message at the first failure: program files and corpus, then fonts. It then fills the shared
 * window context, builds the templates on it, shows the main frame, loads the ELS settings and may
 * show the splash. ExitInstance closes the windows before writing the settings back. OnCommand
 * runs only what IsCommandEnabled allows.
 */
#include "gui/app/tavlon_app.h"

#include "gui/app/about_box.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/splash_wnd.h"
#include "gui/base/fonts.h"
#include "gui/base/message_box.h"
#include "gui/book/select_book_dlg.h"
#include "gui/frame/commands.h"
#include "gui/gematria/year_verse_dlg.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/heb_keyboard_dlg.h"

#include "base/program_dir.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tavlon::gui {
namespace {
// Set by the constructor; the destructor clears it only while it still points at that object, so
// the end of an older application cannot clear a newer one.
CTavlonApp* theApp = nullptr;
} // namespace

CTavlonApp::CTavlonApp(const char* argv0, StartOptions options)
    : argv0_(argv0), options_(std::move(options)) {
    theApp = this;
}

CTavlonApp::~CTavlonApp() {
    // The windows are destroyed while Instance still returns this object, so anything they reach
    // through it during their close still exists.
    mainFrame_.reset();
    if (theApp == this)
        theApp = nullptr;
}

CTavlonApp* CTavlonApp::Instance() {
    return theApp;
}

bool CTavlonApp::InitInstance() {
    // The candidate homes are handed over in this order: the --home option, the program's
    // environment variable, XDG_DATA_HOME, HOME, then the executable's folder.
    files.emplace(LocateProgramFiles({options_.home, std::getenv(kHomeEnvironmentVariable),
                                      std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                      ExecutableDir(argv0_)}));
    appDir = files->Home();
    std::string detail;
    if (const auto problem = files->OpenCorpus(&detail)) {
        // Also on standard error with the folder, for a start from a terminal or a script.
        std::error_code ec;
        // If the absolute path cannot be made, ec is set and the folder is printed as given.
        const std::filesystem::path folder = std::filesystem::absolute(appDir, ec);
        std::fprintf(stderr, "%s\nThe program folder checked: %s\n(%s)\n", problem->c_str(),
                     (ec ? appDir : folder).string().c_str(), detail.c_str());
        ShowMessage(nullptr, QString::fromStdString(*problem));
        return false;
    }
    if (!MapProgramFaces()) {
        ShowMessage(nullptr, kMissingFontsMessage);
        return false;
    }
    files->SetDocumentsFolder(
        options_.documents
            ? *options_.documents
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    // The context must be complete before MakeDocTemplates, which is given its address.
    context_.files = &*files;
    context_.minSkipCache = &elsSettings;
    context_.prescanDepth = &prescanDepth;
    context_.activeHebInput = &activeHebInput;
    // Reads mainFrame_ when called, not when made, so a call before the frame exists, or after it
    // is reset, opens nothing and returns nullptr.
    context_.openWindow = [this](TemplateIndex kind) -> CChildFrame* {
        return mainFrame_ ? templates_[kind].OpenNewWindow(mainFrame_->Workspace()) : nullptr;
    };
    context_.openFrameOn = [this](TemplateIndex kind, QMdiArea* workspace,
                                  std::shared_ptr<QObject> document) -> CChildFrame* {
        // A null workspace falls back to the main frame's; with neither, nothing opens.
        if (!workspace && mainFrame_)
            workspace = mainFrame_->Workspace();
        return workspace ? templates_[kind].OpenFrameOn(workspace, std::move(document)) : nullptr;
    };
    templates_ = MakeDocTemplates(&context_);

    mainFrame_ = std::make_unique<CMainFrame>(*this);
    context_.mainWindow = mainFrame_.get();
    mainFrame_->ShowWithPlacement();

    // A missing cache starts empty; one that cannot be read is kept and not overwritten at the
    // end (the cache sees to that), so there is nothing to tell the user here.
    static_cast<void>(elsSettings.Load(files->MinSkipCache()));

    if (options_.showSplash)
        SplashWnd::ShowSplash(mainFrame_.get());
    return true;
}

void CTavlonApp::ExitInstance() {
    // The QPointer is null once the keyboard dialog is gone, so an already closed dialog is not
    // deleted twice.
    if (keyboardDialog)
        delete keyboardDialog.data();
    // The windows go first: a search window that closes stops its search and waits for it, so
    // what the search learned is in the settings before they are written, and no search
    // changes them while they are.
    mainFrame_.reset();
    std::string error;
    // A failed save is only logged; the program still ends normally.
    if (!elsSettings.Save(&error))
        qWarning("The ELS settings could not be written: %s", error.c_str());
    templates_.clear();
}

bool CTavlonApp::IsCommandEnabled(int commandId) const {
    switch (commandId) {
    case ID_SEARCH_ELS:
        return templates_[kElsSearchTemplate].CanOpen();
    case ID_SEARCH_IMPORTED_ELS:
        return templates_[kImportSearchTemplate].CanOpen();
    case ID_GEMATRIA:
        return templates_[kGematriaTemplate].CanOpen();
    case ID_TEXT_SEARCH:
        return templates_[kTextSearchTemplate].CanOpen();
    case ID_YEAR_VERSE:
    // Both commands depend on the book template, so they are enabled and disabled together.
    case ID_VIEW_BOOK:
        return templates_[kBookTemplate].CanOpen();
    case ID_APP_ABOUT:
        return true;
    default:
        return false;
    }
}

void CTavlonApp::OnCommand(int commandId) {
    if (!IsCommandEnabled(commandId))
        return;
    // Stays null when there is no main frame; the template gets the null workspace as it is.
    CMdiClient* workspace = mainFrame_ ? mainFrame_->Workspace() : nullptr;
    switch (commandId) {
    case ID_SEARCH_ELS:
        templates_[kElsSearchTemplate].OpenNewWindow(workspace);
        break;
    case ID_SEARCH_IMPORTED_ELS:
        templates_[kImportSearchTemplate].OpenNewWindow(workspace);
        break;
    case ID_GEMATRIA:
        templates_[kGematriaTemplate].OpenNewWindow(workspace);
        break;
    case ID_TEXT_SEARCH:
        templates_[kTextSearchTemplate].OpenNewWindow(workspace);
        break;
    case ID_YEAR_VERSE:
        YearVerseDlg::Run(context_, mainFrame_.get());
        break;
    case ID_VIEW_BOOK:
        SelectBookDlg::ViewBook(context_, mainFrame_.get());
        break;
    case ID_APP_ABOUT: {
        // Modal: exec returns only once the About box is closed, and the box is destroyed at the
        // end of this case.
        AboutBox about(mainFrame_.get());
        about.exec();
        break;
    }
    default:
        break;
    }
}

} // namespace tavlon::gui
