#pragma once
// The main window: menus that change with the active child window, the toolbar, the status bar,
// the workspace, its placement kept between runs, and the commands the frame handles itself
// (keyboard, preferences, help). Commands of windows the program does not have yet stay
// disabled.

#include <QMainWindow>

#include <map>

class QAction;
class QLabel;
class QMdiSubWindow;
class QTimer;
class QToolBar;

class QMenu;

namespace tavlon::gui {

class CMdiClient;
class PreferencesDlg;
class CTavlonApp;
struct FramePlacement;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tavlon v2.3";
    static constexpr int kIconSize = 32; // what stays on screen of a window moved off it

    explicit CMainFrame(CTavlonApp& app);
    ~CMainFrame() override;

    CMdiClient* Workspace() const { return workspace_; }
    PreferencesDlg* Preferences() const { return preferences_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QAction* Action(int commandId) const;
    // F1: the help at the page of the window in use.
    QAction* ContextHelpAction() const { return contextHelp_; }
    int ShownMenuId() const { return shownMenuId_; }

    // Restores the saved placement (or maximizes on a first start) and shows the window.
    void ShowWithPlacement();
    // The placement that would be saved now.
    FramePlacement CurrentPlacement() const;

    // Runs a command as the menu does.
    void RunCommand(int commandId);
    // Refreshes the enabled and checked states of every command and the lock-key panes.
    void UpdateCommandStates();

    // After Preferences OK: the background as chosen, written to the settings.
    void ApplyPreferences();
    // Runs the Preferences dialog (modal) and applies it on OK.
    void OnPreferences();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateWorkspace();
    void ShowMenu(int menuId);
    // The open windows at the foot of the Window menu, the active one checked.
    void ListWindows(QMenu* menu);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void UpdateTitle();
    bool IsCommandEnabled(int commandId) const;
    void OnHebrewKeyboard();
    void OnContextHelp();
    void ArrangeIcons();

    CTavlonApp& app_;
    std::map<int, QAction*> actions_;
    QAction* contextHelp_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CMdiClient* workspace_ = nullptr;
    PreferencesDlg* preferences_ = nullptr;
    QLabel* readyPane_ = nullptr;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    QTimer* updateTimer_ = nullptr;
    int shownMenuId_ = 0;
};

} // namespace tavlon::gui
