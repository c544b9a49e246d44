/*
 * Holds a fixed table of the main window's commands, finds entries by id, and splits a prompt at
 * its first newline into status-bar text and tooltip. The table is a constexpr array searched in
 * order, so a duplicate id would leave every entry after the first unreachable by FindCommand.
 */
#include "gui/frame/commands.h"

#include <array>

namespace tavlon::gui {
namespace {

// A prompt with no newline, such as those of Export Results or Quick Start, gives a status text
// but no tooltip. An empty prompt gives neither.
constexpr std::array kCommands = {
    CommandInfo{ID_SEARCH_ELS, "&Search Hebrew ELS...",
                "Search for coinciding Equidistant Letter Sequences\nHebrew ELS search"},
    CommandInfo{ID_SEARCH_IMPORTED_ELS, "Search &Imported ELS...",
                "Search imported text for coinciding Equidistant Letter Sequences\n"
                "Imported ELS search"},
    CommandInfo{ID_GEMATRIA, "&Gematria,,,", "Gematria calculations and searches\nGematria"},
    CommandInfo{ID_YEAR_VERSE, "&Year Verse...",
                "Display the verse that corresponds to a given year\nYear to Verse"},
    CommandInfo{ID_TEXT_SEARCH, "&Search...", "Search for English or Hebrew text\nSearch Text"},
    CommandInfo{ID_VIEW_BOOK, "&View Book...", "View Book in Bible\nView Book"},
    CommandInfo{ID_HEBREW_KEYBOARD, "&Hebrew Keyboard", "Display Hebrew keyboard\nHebrew Keyboard"},
    CommandInfo{ID_IMPORT_ELS_TEXT, "&Import ELS Text...",
                "Import any text for ELS searches\nImport ELS text"},
    CommandInfo{ID_DICTIONARY, "My English-Hebrew &Dictionary...",
                "Show Private English-Hebrew-English dictionary\nMy English-Hebrew dictionary"},
    CommandInfo{ID_IMPORT_DICTIONARY, "I&mport Dictionary...",
                "Import an existing English-Hebrew dictionary"},
    CommandInfo{ID_PREFERENCES, "&Preferences...", ""},
    CommandInfo{ID_QUICK_START, "A &Quick Start", "A quick tour of Tavlon features"},
    CommandInfo{ID_HELP_CONTENTS, "Contents...", "Tavlon help contents\nHelp"},
    CommandInfo{ID_APP_ABOUT, "&About Tavlon...",
                "Display program information, version number and copyright\nAbout"},
    CommandInfo{ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
    CommandInfo{ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    CommandInfo{ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    CommandInfo{ID_WINDOW_NEW, "&New Window",
                "Open another window for the active document\nNew Window"},
    CommandInfo{ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
    CommandInfo{ID_WINDOW_TILE, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"},
    CommandInfo{ID_WINDOW_ARRANGE, "&Arrange Icons",
                "Arrange icons at the bottom of the window\nArrange Icons"},
    CommandInfo{ID_EXPORT_RESULTS, "&Export Results",
                "Launch Wordpad to view and print the result list"},
    CommandInfo{ID_SAVE_RESULTS_AS, "Save Results &As...",
                "Save the listed results as CSV, JSON, HTML or RTF\nSave Results As"},
    CommandInfo{ID_SAVE_SEARCH_WORDS, "&Save Search Words...", ""},
    CommandInfo{ID_LOAD_SEARCH_WORDS, "&Load Search Words...", ""},
    CommandInfo{ID_EXPORT_PICTURE, "Export P&icture...",
                "Save the matrix as a PNG, SVG or PDF picture\nExport Picture"},
    CommandInfo{ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document\nPrint"},
    CommandInfo{ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview"},
    CommandInfo{ID_FILE_PRINT_SETUP, "P&rint Setup...",
                "Change the printer and printing options\nPrint Setup"},
};

} // namespace

// The span views the static array, so it stays valid for the whole program, in table order.
std::span<const CommandInfo> Commands() {
    return kCommands;
}

// Linear scan that returns the first entry with the id, or nullptr for an id not in the table.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

QString StatusPrompt(const CommandInfo& command) {
    // Prompts are read as Latin-1. section('\n', 0, 0) keeps the text before the first newline, or
    // the whole prompt when there is none: "Display Hebrew keyboard\nHebrew Keyboard" gives
    // "Display Hebrew keyboard".
    const QString prompt = QString::fromLatin1(command.prompt);
    return prompt.section('\n', 0, 0);
}

QString ToolTipPrompt(const CommandInfo& command) {
    const QString prompt = QString::fromLatin1(command.prompt);
    // Everything after the first newline becomes the tooltip. "A quick tour of Tavlon features"
    // has no newline, so its tooltip is empty.
    return prompt.contains('\n') ? prompt.section('\n', 1) : QString();
}

// Only menu id 199 gets the longer text. Every other id, including unknown ones, gets the same
// text as the command table's entry.
const char* ExportMenuText(int menuId) {
    return menuId == 199 ? "&Export Search Results" : "&Export Results";
}

} // namespace tavlon::gui
