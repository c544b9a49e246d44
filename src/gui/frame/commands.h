#pragma once
// The commands of the main window: ids, menu texts and prompts. A prompt is the status-bar text,
// and the part after "\n" is the tooltip.

#include <QString>

#include <span>

namespace tavlon::gui {

enum CommandId : int {
    ID_SEARCH_ELS = 32771,
    ID_GEMATRIA = 32772,
    ID_HEBREW_KEYBOARD = 32775,
    ID_YEAR_VERSE = 32778,
    ID_TEXT_SEARCH = 32779,
    ID_IMPORT_ELS_TEXT = 32793,
    ID_SEARCH_IMPORTED_ELS = 32795,
    ID_DICTIONARY = 32796,
    ID_IMPORT_DICTIONARY = 32797,
    ID_EXPORT_RESULTS = 32798,
    ID_QUICK_START = 32800,
    ID_HELP_CONTENTS = 32774,
    ID_VIEW_BOOK = 32820,
    ID_SAVE_SEARCH_WORDS = 32821,
    ID_LOAD_SEARCH_WORDS = 32822,
    ID_PREFERENCES = 32823,
    ID_EXPORT_PICTURE = 32830,
    ID_SAVE_RESULTS_AS = 32844,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

struct CommandInfo {
    int id;
    const char* menuText; // as it stands in the menus
    const char* prompt;   // status text, then "\n" and the tooltip; empty when none
};

std::span<const CommandInfo> Commands();
// The command's entry; nullptr for an unknown id.
const CommandInfo* FindCommand(int id);

// The status-bar part and the tooltip part of a prompt.
QString StatusPrompt(const CommandInfo& command);
QString ToolTipPrompt(const CommandInfo& command);

// The menu text of the export command in the File menu of a window's menu (199 says
// "&Export Search Results", the others "&Export Results").
const char* ExportMenuText(int menuId);

} // namespace tavlon::gui
