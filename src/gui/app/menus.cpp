/*
 * Builds the main window's menu bar for a given menu id out of actions the caller looks up by
 * command id. Only the File popup's leading commands and the presence of the Window popup depend
 * on the id; the other popups are the same for every menu. Commands with no action are left out,
 * and a 0 in any list marks a separator.
 */
#include "gui/app/menus.h"

#include "gui/frame/commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>
#include <vector>

namespace tavlon::gui {
namespace {

constexpr int kSeparator = 0;

// Lists the File commands that come before Exit for each child menu id; any other id, the main
// menu included, gets none.
std::vector<int> FileCommands(int menuId) {
    switch (menuId) {
    case 131:
    case 132:
        return {ID_EXPORT_RESULTS, ID_SAVE_RESULTS_AS};
    case 199:
    case 201:
        return {ID_SAVE_SEARCH_WORDS, ID_LOAD_SEARCH_WORDS, ID_EXPORT_RESULTS, ID_SAVE_RESULTS_AS};
    case 200:
        return {ID_EXPORT_PICTURE, kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                ID_FILE_PRINT_SETUP};
    default:
        return {};
    }
}

void AddPopup(QMenuBar* bar, const char* title, const std::vector<int>& ids,
              const ActionLookup& actionFor) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(title));
    for (int id : ids) {
        if (id == kSeparator) {
            menu->addSeparator();
        } else if (QAction* action = actionFor(id)) {
            menu->addAction(action);
        }
    }
}

} // namespace

// clear() drops the old popups. The actions belong to the caller, so the same ones are reused in
// every rebuild.
void BuildMenuBar(QMenuBar* bar, int menuId, const ActionLookup& actionFor) {
    bar->clear();
    std::vector<int> file = FileCommands(menuId);
    file.push_back(kSeparator);
    file.push_back(ID_APP_EXIT);
    // The one Export action is shared by all menus, so its text is set for the menu being built.
    if (QAction* exportAction = actionFor(ID_EXPORT_RESULTS))
        exportAction->setText(QString::fromLatin1(ExportMenuText(menuId)));

    AddPopup(bar, "&File", file, actionFor);
    AddPopup(bar, "&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}, actionFor);
    AddPopup(bar, "&Codes", {ID_SEARCH_ELS, ID_SEARCH_IMPORTED_ELS, ID_GEMATRIA, ID_YEAR_VERSE},
             actionFor);
    AddPopup(bar, "C&oncordance", {ID_TEXT_SEARCH, ID_VIEW_BOOK}, actionFor);
    AddPopup(bar, "&Tools",
             {ID_HEBREW_KEYBOARD, ID_IMPORT_ELS_TEXT, ID_DICTIONARY, ID_IMPORT_DICTIONARY,
              kSeparator, ID_PREFERENCES},
             actionFor);
    // The main menu 128 has no Window popup, because it is shown only when no child window is
    // active.
    if (menuId != kMainMenuId)
        AddPopup(bar, "&Window",
                 {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE}, actionFor);
    AddPopup(bar, "&Help", {ID_QUICK_START, ID_HELP_CONTENTS, kSeparator, ID_APP_ABOUT}, actionFor);
}

} // namespace tavlon::gui
