/*
 * Runs the application's main window, which hosts the child windows of the workspace and routes
 * every menu, toolbar and shortcut command. One QAction per command is made first, and the toolbar
 * and each rebuilt menu bar share those same actions. The menu bar is rebuilt whenever the active
 * child window changes, because each kind of child brings its own menu id. A 200 ms timer and each
 * command run both refresh enabled and checked states and the lock-key panes. Commands that belong
 * to a document go to the active child frame's CommandTarget, and unknown ones go to the
 * application.
 */
#include "gui/app/main_frame.h"

#include "gui/app/dictionary_commands.h"
#include "gui/app/lock_keys.h"
#include "gui/app/mdi_client.h"
#include "gui/app/menus.h"
#include "gui/app/preferences_dialog.h"
#include "gui/app/tavlon_app.h"
#include "gui/app/toolbar_images.h"
#include "gui/base/settings.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/command_target.h"
#include "gui/frame/commands.h"
#include "gui/frame/frame_placement.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/hebrew/heb_keyboard_dlg.h"
#include "gui/help/help_window.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/library_repair.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace tavlon::gui {
namespace {

// Toolbar buttons from left to right; a 0 marks a separator, which splits them into three groups.
constexpr int kToolbarCommands[] = {ID_TEXT_SEARCH,
                                    0,
                                    ID_SEARCH_ELS,
                                    ID_GEMATRIA,
                                    ID_YEAR_VERSE,
                                    ID_SEARCH_IMPORTED_ELS,
                                    0,
                                    ID_DICTIONARY,
                                    ID_HEBREW_KEYBOARD,
                                    ID_IMPORT_ELS_TEXT,
                                    0,
                                    ID_HELP_CONTENTS,
                                    ID_APP_ABOUT};

// Builds a status-bar indicator. The minimum width fits "SCRL" plus 12 pixels, so the three panes
// match and keep their width when their text is cleared.
QLabel* IndicatorPane(const QString& text) {
    auto* pane = new QLabel(text);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 12);
    return pane;
}

// Returns the document name for the frame title. It tries a CTavlonDoc first, then a CSourceDoc,
// and falls back to the window title. Anything that is not a CChildFrame, null included, gives an
// empty string, so the frame shows kTitle alone.
QString DocumentTitle(QMdiSubWindow* window) {
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame)
        return {};
    if (auto* doc = qobject_cast<CTavlonDoc*>(frame->Document()))
        return doc->Title();
    if (auto* source = qobject_cast<CSourceDoc*>(frame->Document()))
        return source->Title();
    return frame->windowTitle();
}

} // namespace

// Actions must exist before the toolbar, menus and timer use them, because those only look actions
// up by id.
CMainFrame::CMainFrame(CTavlonApp& app) : app_(app) {
    setWindowTitle(kTitle);
    setWindowIcon(ToolbarIcon(ID_SEARCH_ELS));
    CreateActions();
    CreateToolBar();
    CreateStatusBar();
    CreateWorkspace();
    ShowMenu(kMainMenuId);

    updateTimer_ = new QTimer(this);
    connect(updateTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // Lock-key changes raise no event here, so the panes and command states are polled every 200
    // ms. The direct call that follows sets them before the first tick.
    updateTimer_->start(200);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The child windows still open go with the workspace after this body, and each one's
    // going activates another: the frame must not hear that once it is half destroyed.
    disconnect(workspace_, nullptr, this, nullptr);
}

// Returns nullptr for an id that Commands() did not list; the menu builder relies on that to skip
// such ids.
QAction* CMainFrame::Action(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

// One action per command, owned by the frame, so rebuilding the menu bar never destroys them. The
// lines after the loop dereference the View, Print and Exit actions without a check, so Commands()
// must list those ids.
void CMainFrame::CreateActions() {
    for (const CommandInfo& command : Commands()) {
        auto* action = new QAction(QString::fromLatin1(command.menuText), this);
        action->setStatusTip(StatusPrompt(command));
        // With no tooltip of its own, the menu text stands in, with mnemonics removed and anything
        // after a tab dropped: "&Print...\tCtrl+P" becomes "Print...".
        action->setToolTip(ToolTipPrompt(command).isEmpty()
                               ? QString(command.menuText).remove('&').section('\t', 0, 0)
                               : ToolTipPrompt(command));
        action->setIcon(ToolbarIcon(command.id));
        action->setIconVisibleInMenu(false);
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        actions_[id] = action;
    }
    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    Action(ID_FILE_PRINT)->setShortcut(QKeySequence::Print);
    Action(ID_APP_EXIT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addAction(Action(ID_APP_EXIT)); // not only while a menu holding Exit is shown

    // F1 is in no menu: it answers from any of the program's windows with the page of the one
    // in use.
    contextHelp_ = new QAction("Help on this window", this);
    contextHelp_->setShortcut(QKeySequence(Qt::Key_F1));
    contextHelp_->setShortcutContext(Qt::ApplicationShortcut);
    connect(contextHelp_, &QAction::triggered, this, &CMainFrame::OnContextHelp);
    addAction(contextHelp_);
}

// Picks a help page for the active top-level window: the keyboard dialog, then the dictionary
// dialog, then the page for the active child's menu id, and otherwise the contents page.
void CMainFrame::OnContextHelp() {
    QWidget* active = QApplication::activeWindow();
    if (qobject_cast<HelpWindow*>(active))
        return; // already reading the help
    QUrl page = HelpWindow::TopicUrl(HelpTopic::Contents);
    if (qobject_cast<CHebKeyboardDlg*>(active)) {
        page = QUrl("qrc:/help/keyboard.html");
    } else if (active && active == app_.dictionaryDialog.data()) {
        page = QUrl("qrc:/help/dictionary.html");
    } else if (auto* frame = qobject_cast<CChildFrame*>(workspace_->activeSubWindow())) {
        page = HelpWindow::PageOfWindow(frame->MenuId());
    }
    HelpWindow::ShowPage(page, this);
}

void CMainFrame::CreateToolBar() {
    // Named as the View menu names it, so the toolbar's context menu says the same.
    toolBar_ = new QToolBar(QString(Action(ID_VIEW_TOOLBAR)->text()).remove('&'), this);
    // A fixed object name identifies the toolbar among the frame's children.
    toolBar_->setObjectName("toolbar128");
    toolBar_->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : kToolbarCommands) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

// The Ready label takes the stretch, so the permanent lock panes stay at the right edge, where
// temporary status tips do not cover them.
void CMainFrame::CreateStatusBar() {
    readyPane_ = new QLabel("Ready");
    statusBar()->addWidget(readyPane_, 1);
    capsPane_ = IndicatorPane("CAP");
    numPane_ = IndicatorPane("NUM");
    scrollPane_ = IndicatorPane("SCRL");
    statusBar()->addPermanentWidget(capsPane_);
    statusBar()->addPermanentWidget(numPane_);
    statusBar()->addPermanentWidget(scrollPane_);
}

// Also restores the saved background: an empty or unreadable path leaves the plain workspace
// colour.
void CMainFrame::CreateWorkspace() {
    workspace_ = new CMdiClient(this);
    workspace_->setObjectName("workspace");
    setCentralWidget(workspace_);
    connect(workspace_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    preferences_ = new PreferencesDlg(app_.prescanDepth, this);
    RegistryString bitmap(kBitmapValuePath);
    preferences_->bitmapPath = bitmap.Get();
    if (preferences_->bitmapPath.isEmpty() || !workspace_->LoadBitmap(preferences_->bitmapPath))
        workspace_->SetBackgroundColour(workspace_->WorkspaceColour());
    // The dialog holds a reference to app_.prescanDepth, so loading the depth after creating the
    // dialog still reaches it.
    app_.prescanDepth = LoadPrescanDepth();
}

// Skips a rebuild when the menu is already shown. shownMenuId_ starts at 0, so the first call from
// the constructor always builds.
void CMainFrame::ShowMenu(int menuId) {
    if (menuId == shownMenuId_)
        return;
    shownMenuId_ = menuId;
    BuildMenuBar(menuBar(), menuId, [this](int id) { return Action(id); });
    for (QAction* popup : menuBar()->actions())
        if (QMenu* menu = popup->menu(); menu && popup->text() == "&Window")
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListWindows(menu); });
}

// Runs each time the Window menu opens. Entries from the previous opening, the separator included,
// are marked with a property and deleted first, so the list never doubles.
void CMainFrame::ListWindows(QMenu* menu) {
    static const char* kEntry = "windowEntry";
    for (QAction* action : menu->actions())
        if (action->property(kEntry).toBool())
            delete action;
    const QList<QMdiSubWindow*> windows = workspace_->subWindowList();
    if (windows.isEmpty())
        return;
    menu->addSeparator()->setProperty(kEntry, true);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        // Only windows 1 to 9 get a mnemonic. The third window reads "&3 Title", and the tenth
        // reads "10 Title".
        const QString text = number < 10 ? QString("&%1 %2").arg(number).arg(window->windowTitle())
                                         : QString("%1 %2").arg(number).arg(window->windowTitle());
        QAction* entry = menu->addAction(text);
        entry->setProperty(kEntry, true);
        entry->setCheckable(true);
        entry->setChecked(window == workspace_->activeSubWindow());
        // The window may close while the menu is open; the guarded pointer turns a stale entry
        // into a no-op.
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                workspace_->setActiveSubWindow(target);
        });
    }
}

// The window is null when no child is active, for example after the last one closes, and then the
// main menu 128 returns.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    auto* frame = qobject_cast<CChildFrame*>(window);
    ShowMenu(frame ? frame->MenuId() : kMainMenuId);
    UpdateTitle();
    UpdateCommandStates();
}

void CMainFrame::UpdateTitle() {
    const QString document = DocumentTitle(workspace_->activeSubWindow());
    setWindowTitle(document.isEmpty() ? QString(kTitle) : QString(kTitle) + " - " + document);
}

// Uses the maximized state when there is no saved placement or no primary screen.
void CMainFrame::ShowWithPlacement() {
    const std::optional<FramePlacement> saved = LoadFramePlacement();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!saved || !screen) {
        showMaximized();
        return;
    }
    setGeometry(RestoredGeometry(*saved, screen->availableGeometry(), screen->size(), kIconSize));
    // A window closed while minimized opens normally: a program that starts out of sight
    // looks like one that did not start.
    if (saved->showState == ShowState::Maximized)
        showMaximized();
    else
        showNormal();
}

// normalGeometry keeps the restored size even while the window is maximized or minimized. Without
// a screen, the work area is an empty rectangle.
FramePlacement CMainFrame::CurrentPlacement() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    const ShowState state = isMaximized()   ? ShowState::Maximized
                            : isMinimized() ? ShowState::Minimized
                                            : ShowState::Normal;
    return PlacementOf(normalGeometry(), workArea, state);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The dictionary keeps its list when it closes; when that fails, the user chose to keep it
    // open, and so the program too.
    if (app_.dictionaryDialog && !app_.dictionaryDialog->close()) {
        event->ignore();
        return;
    }
    // A child may refuse to close, for example on the user's cancel. Any window left open cancels
    // the quit, and the placement is then not saved.
    workspace_->closeAllSubWindows();
    if (!workspace_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    SaveFramePlacement(CurrentPlacement());
    event->accept();
}

// RunCommand uses this too, so a shortcut for a disabled command does nothing.
bool CMainFrame::IsCommandEnabled(int commandId) const {
    QMdiSubWindow* active = workspace_->activeSubWindow();
    switch (commandId) {
    case ID_HEBREW_KEYBOARD:
    case ID_DICTIONARY:
    case ID_IMPORT_DICTIONARY:
    case ID_PREFERENCES:
    case ID_QUICK_START:
    case ID_HELP_CONTENTS:
    case ID_APP_EXIT:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
        return true;
    // New Window is enabled only when a template with the active frame's menu id can open another
    // frame.
    case ID_WINDOW_NEW: {
        auto* frame = qobject_cast<CChildFrame*>(active);
        if (!frame)
            return false;
        for (int i = 0; i < kTemplateCount; ++i) {
            const DocTemplate& tmpl = app_.Template(static_cast<TemplateIndex>(i));
            if (tmpl.resourceId == frame->MenuId() && tmpl.CanOpen())
                return true;
        }
        return false;
    }
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE:
    case ID_WINDOW_ARRANGE:
        return !workspace_->subWindowList().isEmpty();
    case ID_EXPORT_RESULTS:
    case ID_SAVE_SEARCH_WORDS:
    case ID_LOAD_SEARCH_WORDS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
    // Document commands are enabled only when the active child has a target that enables them.
    case ID_EXPORT_PICTURE: {
        auto* frame = qobject_cast<CChildFrame*>(active);
        CommandTarget* target = frame ? frame->Target() : nullptr;
        return target && target->IsCommandEnabled(commandId);
    }
    case ID_IMPORT_ELS_TEXT:
        return app_.files.has_value();
    default:
        return app_.IsCommandEnabled(commandId);
    }
}

void CMainFrame::UpdateCommandStates() {
    for (auto& [id, action] : actions_)
        action->setEnabled(IsCommandEnabled(id));
    // While the frame itself is hidden, its children report themselves as not visible, so the
    // checks stay on instead of being cleared.
    Action(ID_VIEW_TOOLBAR)->setChecked(toolBar_->isVisible() || !isVisible());
    Action(ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisible() || !isVisible());

    const LockKeys keys = ReadLockKeys();
    // A lock that is off leaves its pane empty, as the indicator lights do.
    const auto show = [](QLabel* pane, const char* text, bool on) {
        pane->setText(on ? QString(text) : QString());
    };
    show(capsPane_, "CAP", keys.caps);
    show(numPane_, "NUM", keys.num);
    show(scrollPane_, "SCRL", keys.scroll);
}

void CMainFrame::RunCommand(int commandId) {
    if (!IsCommandEnabled(commandId))
        return;
    QMdiSubWindow* active = workspace_->activeSubWindow();
    switch (commandId) {
    case ID_HEBREW_KEYBOARD:
        OnHebrewKeyboard();
        break;
    case ID_DICTIONARY:
        OpenDictionary(app_, this);
        break;
    case ID_IMPORT_DICTIONARY:
        ImportDictionaryFile(app_, this);
        break;
    case ID_PREFERENCES:
        OnPreferences();
        break;
    case ID_IMPORT_ELS_TEXT: {
        // A damaged library refuses the new text at the end of the import: the repair is
        // offered before the user fills in the wizard.
        static_cast<void>(OfferLibraryRepair(this, app_.files->ImportIndex()));
        CImpELSPropSheet sheet(app_.files->LanguagesFolder(), app_.files->ImportsFolder(), this);
        sheet.exec();
        break;
    }
    case ID_QUICK_START:
        HelpWindow::ShowHelp(HelpTopic::QuickStart, this);
        break;
    case ID_HELP_CONTENTS:
        HelpWindow::ShowHelp(HelpTopic::Contents, this);
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_VIEW_TOOLBAR:
        toolBar_->setVisible(!toolBar_->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case ID_WINDOW_NEW:
        // Only the first matching template opens a frame; the inner break stops the search. The
        // new frame shares the active frame's document.
        if (auto* frame = qobject_cast<CChildFrame*>(active))
            for (int i = 0; i < kTemplateCount; ++i) {
                DocTemplate& tmpl = app_.Template(static_cast<TemplateIndex>(i));
                if (tmpl.resourceId == frame->MenuId() && tmpl.CanOpen()) {
                    tmpl.OpenFrameOn(workspace_, frame->SharedDocument());
                    break;
                }
            }
        break;
    case ID_WINDOW_CASCADE:
        workspace_->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE:
        workspace_->tileSubWindows();
        break;
    case ID_WINDOW_ARRANGE:
        ArrangeIcons();
        break;
    case ID_EXPORT_RESULTS:
    case ID_SAVE_SEARCH_WORDS:
    case ID_LOAD_SEARCH_WORDS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
    case ID_EXPORT_PICTURE:
        if (auto* frame = qobject_cast<CChildFrame*>(active))
            if (CommandTarget* target = frame->Target())
                target->OnCommand(commandId);
        break;
    default:
        app_.OnCommand(commandId);
        break;
    }
    // The refresh runs at once rather than waiting for the next timer tick, because a command can
    // change what is enabled.
    UpdateCommandStates();
}

void CMainFrame::OnHebrewKeyboard() {
    // While app_.keyboardDialog still holds a dialog, the command opens no second one.
    if (app_.keyboardDialog)
        return; // one keyboard at most
    auto* keyboard = new CHebKeyboardDlg(&app_.activeHebInput, this);
    keyboard->setAttribute(Qt::WA_DeleteOnClose);
    app_.keyboardDialog = keyboard;
    keyboard->show();
}

void CMainFrame::OnPreferences() {
    // Prepare reloads the fields from the depth in force, so a cancelled earlier session leaves
    // nothing behind.
    preferences_->Prepare();
    if (preferences_->exec() == QDialog::Accepted)
        ApplyPreferences();
}

// The path is stored as chosen even when the picture could not be read, and the workspace then
// shows its plain colour. The dialog has already written the depth into app_.prescanDepth, and
// here it is saved.
void CMainFrame::ApplyPreferences() {
    if (preferences_->bitmapPath.isEmpty() || !workspace_->LoadBitmap(preferences_->bitmapPath))
        workspace_->SetBackgroundColour(workspace_->WorkspaceColour());
    RegistryString(kBitmapValuePath).Set(preferences_->bitmapPath);
    SavePrescanDepth(app_.prescanDepth);
}

// Example: with a viewport 600 high and two minimized windows 160 wide and 30 high, they go to (0,
// 570) and (160, 570). Windows that are not minimized keep their place.
void CMainFrame::ArrangeIcons() {
    // Minimized windows in a row along the bottom of the workspace, left to right.
    int x = 0;
    const int bottom = workspace_->viewport()->height();
    for (QMdiSubWindow* window : workspace_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

} // namespace tavlon::gui
