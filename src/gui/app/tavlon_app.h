#pragma once
// The application object: start-up (program folder, corpus check, fonts, templates, main
// window, the ELS settings, the splash), the slots that the Hebrew fields, the on-screen
// keyboard and the dictionary share, and the commands that open child windows.

#include "gui/app/doc_templates.h"

#include "base/log_font.h"
#include "els/min_skip_cache.h"
#include "els/search_options.h"
#include "files/program_files.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::gui {

class CHebInputWnd;
class CHebKeyboardDlg;
class CMainFrame;

struct StartOptions {
    std::optional<std::string> home; // --home DIR
    // The folder reports and saved files go to first; the desktop's documents folder when not
    // given.
    std::optional<std::string> documents;
    bool showSplash = true;
};

class CTavlonApp : public QObject {
    Q_OBJECT
public:
    CTavlonApp(const char* argv0, StartOptions options = {});
    ~CTavlonApp() override;

    // The one application object while it exists.
    static CTavlonApp* Instance();

    // Start-up; false ends the program (after the message that says why, if any).
    bool InitInstance();
    // Writes the ELS settings back and lets the templates go.
    void ExitInstance();

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    DocTemplate& Template(TemplateIndex index) { return templates_[index]; }
    // What the windows are handed; complete after a successful InitInstance.
    const WindowContext& Context() const { return context_; }

    // Commands the application handles (the child windows and the About box).
    bool IsCommandEnabled(int commandId) const;
    void OnCommand(int commandId);

    std::filesystem::path appDir;
    // Where every file of the program lives, with the corpus opened once; the windows are
    // handed this. Set by a successful InitInstance.
    std::optional<ProgramFiles> files;
    QPointer<CHebKeyboardDlg> keyboardDialog;
    QPointer<QWidget> dictionaryDialog;
    QPointer<CHebInputWnd> activeHebInput;
    MinSkipCache elsSettings;
    // Skips 1..prescanDepth are tried first by ELS searches (0 = no prescan). Written here on
    // the interface thread, read by search workers when a prescan begins.
    std::atomic<int> prescanDepth{kDefaultPrescanDepth};

private:
    const char* argv0_;
    StartOptions options_;
    WindowContext context_;
    std::vector<DocTemplate> templates_;
    std::unique_ptr<CMainFrame> mainFrame_;
};

} // namespace tavlon::gui
