#include "gui/app/splash_wnd.h"

#include "gui/base/pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tavlon::gui {

QPointer<SplashWnd> SplashWnd::current_;

SplashWnd::SplashWnd(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window keeps the focus, so it is ready for work the moment the splash goes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSplashPictureSize);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SplashWnd::Dismiss);
}

SplashWnd::~SplashWnd() {
    qApp->removeEventFilter(this);
}

SplashWnd* SplashWnd::ShowSplash(QWidget* mainWindow, int ms) {
    if (current_)
        current_->Dismiss();

    // Owned by the main window, so it can never outlive it.
    auto* splash = new SplashWnd(mainWindow);
    const qreal scale = mainWindow ? mainWindow->devicePixelRatioF() : qApp->devicePixelRatio();
    splash->picture_ = SplashPicture(scale);

    QRect box(QPoint(0, 0), kSplashPictureSize);
    // A window just asked to maximize still reports its restored rectangle until the window
    // manager answers; the splash belongs over the window as it will be shown.
    if (mainWindow && mainWindow->isMaximized() && mainWindow->screen())
        box.moveCenter(mainWindow->screen()->availableGeometry().center());
    else if (mainWindow)
        box.moveCenter(mainWindow->frameGeometry().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.moveCenter(screen->availableGeometry().center());
    splash->move(box.topLeft());

    qApp->installEventFilter(splash);
    current_ = splash;
    splash->show();
    splash->raise();
    splash->repaint();
    splash->timer_.start(std::max(0, ms));
    return splash;
}

bool SplashWnd::IsShowing() {
    return current_ && !current_->dismissed_;
}

SplashWnd* SplashWnd::Current() {
    return IsShowing() ? current_.data() : nullptr;
}

void SplashWnd::Dismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    timer_.stop();
    close(); // deletes the splash once control is back in the event loop
    // Some window systems hand the activation to the splash when it is shown; give it back,
    // so the user can work in the main window at once.
    QWidget* mainWindow = parentWidget();
    QWidget* active = QApplication::activeWindow();
    if (mainWindow && mainWindow->isVisible() && (!active || active == this))
        mainWindow->activateWindow();
}

bool SplashWnd::eventFilter(QObject* watched, QEvent* event) {
    if (dismissed_) {
        // Until the splash is deleted, swallow the rest of the key press or click that
        // dismissed it; new input goes where it belongs.
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease ||
            type == QEvent::ContextMenu)
            return true;
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim the key for the focus widget, so that no menu shortcut fires; the key press
        // that follows is then swallowed below.
        event->accept();
        return true;
    case QEvent::KeyPress:
        Dismiss();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
            break;
        Dismiss();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

} // namespace tavlon::gui
