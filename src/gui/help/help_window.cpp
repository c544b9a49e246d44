/*
 * Shows the program's help in one shared window with Back, Forward and Contents buttons, a page
 * title and keyboard zoom. Every public entry point ends in ShowPage. ShowPage creates the window
 * only when the static instance_ pointer is empty, and otherwise reuses and raises the open one.
 * The window deletes itself when closed, and the QPointer then clears, so the next request builds
 * and places a fresh window. Zoom is counted in zoom_ so that repeated steps stop at fixed limits.
 */
#include "gui/help/help_window.h"

#include "gui/frame/frame_placement.h"
#include "gui/widgets/tavlon_button.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <functional>

namespace tavlon::gui {

namespace {

// Enough steps to read from across the room, never so few points that the text vanishes.
constexpr int kMaxZoom = 10;
// Zoom steps run from kMinZoom to kMaxZoom around the normal size 0. From 0, ten Ctrl++ presses
// reach 10, and an eleventh press is ignored.
constexpr int kMinZoom = -4;

// Each key gets its own QShortcut parented to the window, so the shortcuts die with the window and
// only fire while it is active.
void AddShortcuts(QWidget* window, const QList<QKeySequence>& keys,
                  const std::function<void()>& run) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
    }
}

} // namespace

QPointer<HelpWindow> HelpWindow::instance_;

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Tavlon Help");
    setAttribute(Qt::WA_DeleteOnClose);

    back_ = new TavlonButton("Back", this);
    forward_ = new TavlonButton("Forward", this);
    contents_ = new TavlonButton("Contents", this);
    // Both buttons start disabled because a new browser has no history; the backwardAvailable and
    // forwardAvailable connections below enable them from then on.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* pageTitle = new QLabel(this);
    pageTitle->setStyleSheet("QLabel { color: #1f3a73; font-weight: bold; }");
    pageTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({":/help"});
    browser_->document()->setDocumentMargin(14);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents_);
    bar->addStretch(1);
    bar->addWidget(pageTitle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, [this] { ShowTopic(HelpTopic::Contents); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // The label follows the title of each page the browser loads, whether it came from a link,
    // Back, Forward or ShowPage.
    connect(browser_, &QTextBrowser::sourceChanged, pageTitle,
            [this, pageTitle] { pageTitle->setText(browser_->documentTitle()); });

    AddShortcuts(this, {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)},
                 [this] { close(); });
    // Ctrl+= as well: on most keyboards + is the shifted =.
    AddShortcuts(this,
                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                 [this] { ZoomIn(); });
    AddShortcuts(this, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); });

    resize(780, 620);
}

void HelpWindow::ZoomIn() {
    // Without this bound the browser could be zoomed without limit, and zoom_ would no longer
    // match the browser's real size.
    if (zoom_ >= kMaxZoom)
        return;
    ++zoom_;
    browser_->zoomIn(1);
}

void HelpWindow::ZoomOut() {
    if (zoom_ <= kMinZoom)
        return;
    --zoom_;
    browser_->zoomOut(1);
}

HelpWindow* HelpWindow::ShowHelp(HelpTopic topic, QWidget* parent) {
    return ShowPage(TopicUrl(topic), parent);
}

HelpWindow* HelpWindow::ShowPage(const QUrl& page, QWidget* parent) {
    bool created = false;
    // instance_ is empty both on the first call and after the previous window closed and deleted
    // itself.
    if (!instance_) {
        instance_ = new HelpWindow(parent);
        created = true;
    }
    HelpWindow* window = instance_;
    // Asking again for the page already shown does not reload it.
    if (window->browser_->source() != page)
        window->browser_->setSource(page);
    // Over the window that asked for help, not wherever the system puts new windows, and
    // never larger than the screen.
    if (created)
        PlaceOnScreen(window, window->size(), parent);
    // A minimized window is restored; a plain show() on it would leave it minimized.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow* HelpWindow::ShowHelpContext(int contextId, QWidget* parent) {
    return ShowHelp(TopicOfContext(contextId), parent);
}

HelpWindow* HelpWindow::Instance() {
    return instance_;
}

// Unknown ids, including the main window's own menu, fall to the default and get the contents
// page.
QUrl HelpWindow::PageOfWindow(int menuId) {
    switch (menuId) {
    case 199: // ELS search
    case 201: // ELS search of an imported text
        return QUrl("qrc:/help/els_search.html");
    case 200:
        return QUrl("qrc:/help/code_matrix.html");
    case 131:
        return QUrl("qrc:/help/gematria.html");
    case 130: // book viewer
    case 132: // text search
        return QUrl("qrc:/help/concordance.html");
    default:
        return TopicUrl(HelpTopic::Contents);
    }
}

HelpTopic HelpWindow::TopicOfContext(int contextId) {
    return contextId == kImportGuideContext ? HelpTopic::ImportGuide : HelpTopic::Contents;
}

QUrl HelpWindow::TopicUrl(HelpTopic topic) {
    switch (topic) {
    case HelpTopic::QuickStart:
        return QUrl("qrc:/help/quick_start.html");
    case HelpTopic::ImportGuide:
        return QUrl("qrc:/help/import_guide.html");
    case HelpTopic::Contents:
        break;
    }
    // Contents breaks out of the switch so that it shares this fallback with any value the switch
    // does not name.
    return QUrl("qrc:/help/index.html");
}

void HelpWindow::ShowTopic(HelpTopic topic) {
    const QUrl url = TopicUrl(topic);
    if (browser_->source() != url)
        browser_->setSource(url);
}

} // namespace tavlon::gui
