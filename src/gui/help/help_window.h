#pragma once
// The program's help: the pages of help/ compiled into the program, shown in one help window
// with Back, Forward and Contents. Every help command opens that one window (or brings it
// forward) at the page it asks for. F1 asks for the page of the window in use; Escape and
// Ctrl+W close the help, Ctrl++ and Ctrl+- make its text larger and smaller.

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace tavlon::gui {

class TavlonButton;

enum class HelpTopic { Contents, QuickStart, ImportGuide };

// The help context of the step-by-step import guide, offered when no imported text exists.
inline constexpr int kImportGuideContext = 8;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the help window at the topic's page: creates it the first time (as a window of
    // its own, owned by parent when one is given), otherwise shows and raises the open one.
    static HelpWindow* ShowHelp(HelpTopic topic, QWidget* parent = nullptr);
    // The same by help context id: kImportGuideContext opens the import guide, any other id
    // the contents.
    static HelpWindow* ShowHelpContext(int contextId, QWidget* parent = nullptr);
    // The open help window, or nullptr.
    static HelpWindow* Instance();

    // The same at any page of the help ("qrc:/help/gematria.html").
    static HelpWindow* ShowPage(const QUrl& page, QWidget* parent = nullptr);
    // The page that explains the child window of menu (template resource) menuId; the
    // contents for the main window's own menu and any id without a page.
    static QUrl PageOfWindow(int menuId);

    static HelpTopic TopicOfContext(int contextId);
    // "qrc:/help/index.html" and the like.
    static QUrl TopicUrl(HelpTopic topic);

    void ShowTopic(HelpTopic topic);
    void ZoomIn();
    void ZoomOut();
    QTextBrowser* Browser() const { return browser_; }
    TavlonButton* BackButton() const { return back_; }
    TavlonButton* ForwardButton() const { return forward_; }
    TavlonButton* ContentsButton() const { return contents_; }

private:
    explicit HelpWindow(QWidget* parent);

    QTextBrowser* browser_ = nullptr;
    TavlonButton* back_ = nullptr;
    TavlonButton* forward_ = nullptr;
    TavlonButton* contents_ = nullptr;
    int zoom_ = 0; // steps from the normal text size

    static QPointer<HelpWindow> instance_;
};

} // namespace tavlon::gui
