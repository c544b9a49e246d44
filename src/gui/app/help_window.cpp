/*
 * One help window, shared through a static guarded pointer, shows HTML pages from the :/help
 * resources in a text browser with Back, Forward and Contents buttons. ShowHelp builds the window
 * on first use, centres it over the window that asked, loads the topic and brings it to the front;
 * later calls reuse it. The window deletes itself on close, which nulls the guarded pointer, so
 * the next call builds a fresh one. The browser's history signals drive the buttons' enabled
 * state, and each page change updates the title label.
 */
#include "gui/app/help_window.h"

#include "gui/widgets/tavlon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tavlon::gui {

// A QPointer becomes null when the window it points at is deleted.
QPointer<CHelpWindow> CHelpWindow::instance_;

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Tavlon Help");
    setAttribute(Qt::WA_DeleteOnClose);

    back_ = new CTavlonButton("Back", this);
    forward_ = new CTavlonButton("Forward", this);
    contents_ = new CTavlonButton("Contents", this);
    // Both start disabled until the browser reports history in that direction.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* pageTitle = new QLabel(this);
    pageTitle->setStyleSheet("QLabel { color: #1f3a73; font-weight: bold; }");
    pageTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    browser_ = new QTextBrowser(this);
    // Links are followed inside the browser rather than handed to the desktop.
    browser_->setOpenExternalLinks(false);
    // Relative links and images in the pages resolve against the help resources.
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
    // The label shows the HTML title of each page the browser loads.
    connect(browser_, &QTextBrowser::sourceChanged, pageTitle,
            [this, pageTitle] { pageTitle->setText(browser_->documentTitle()); });

    resize(780, 620);
}

CHelpWindow* CHelpWindow::ShowHelp(HelpTopic topic, QWidget* parent) {
    bool created = false;
    if (!instance_) {
        instance_ = new CHelpWindow(parent);
        created = true;
    }
    CHelpWindow* window = instance_;
    window->ShowTopic(topic);
    // Only a new window is centred; one already open stays where the user left it.
    if (created && parent) {
        // Over the window that asked for help, not wherever the system puts new windows.
        QRect frame = window->frameGeometry();
        frame.moveCenter(parent->window()->frameGeometry().center());
        window->move(frame.topLeft());
    }
    // A minimized window is restored rather than just shown.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}

CHelpWindow* CHelpWindow::ShowHelpContext(int contextId, QWidget* parent) {
    return ShowHelp(TopicOfContext(contextId), parent);
}

CHelpWindow* CHelpWindow::Instance() {
    return instance_;
}

HelpTopic CHelpWindow::TopicOfContext(int contextId) {
    // Any context id other than the import guide's opens the contents.
    return contextId == kImportGuideContext ? HelpTopic::ImportGuide : HelpTopic::Contents;
}

QUrl CHelpWindow::TopicUrl(HelpTopic topic) {
    // Contents falls through to the index page after the switch.
    switch (topic) {
    case HelpTopic::QuickStart:
        return QUrl("qrc:/help/quick_start.html");
    case HelpTopic::ImportGuide:
        return QUrl("qrc:/help/import_guide.html");
    case HelpTopic::Contents:
        break;
    }
    return QUrl("qrc:/help/index.html");
}

void CHelpWindow::ShowTopic(HelpTopic topic) {
    const QUrl url = TopicUrl(topic);
    // The page already shown is not loaded again.
    if (browser_->source() != url)
        browser_->setSource(url);
}

} // namespace tavlon::gui
