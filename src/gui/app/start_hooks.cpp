#include "gui/app/start_hooks.h"

#include "gui/app/commands.h"
#include "gui/app/help_window.h"
#include "gui/app/main_frame.h"
#include "gui/app/splash_wnd.h"
#include "gui/app/tavlon_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace tavlon::gui {

QStringList OpenableNames() {
    return {"main", "keyboard",   "preferences", "about",
            "help", "quickstart", "importguide", "splash"};
}

bool RunStartHooks(CTavlonApp& app, const QString& openName, const QString& screenshotPath,
                   int delayMs) {
    if (!openName.isEmpty() && !OpenableNames().contains(openName))
        return false;
    CMainFrame* frame = app.MainFrame();
    if (!screenshotPath.isEmpty()) {
        // A bare X server has no window manager to maximize the window; fill the screen so
        // the picture shows the window as a desktop would.
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && frame->isMaximized())
            frame->setGeometry(screen->availableGeometry());
        QTimer::singleShot(delayMs, qApp, [screenshotPath] {
            QScreen* screen = QGuiApplication::primaryScreen();
            const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
            if (shot.isNull() || !shot.save(screenshotPath, "PNG"))
                std::fprintf(stderr, "tavlon: could not save the screen to %s\n",
                             screenshotPath.toLocal8Bit().constData());
            QApplication::exit(shot.isNull() ? 1 : 0);
        });
    }
    // Modal dialogs run their own loop, so they are opened from the event loop.
    QTimer::singleShot(300, frame, [frame, openName] {
        if (openName == "keyboard")
            frame->RunCommand(ID_HEBREW_KEYBOARD);
        else if (openName == "preferences")
            frame->RunCommand(ID_PREFERENCES);
        else if (openName == "about")
            frame->RunCommand(ID_APP_ABOUT);
        else if (openName == "help")
            frame->RunCommand(ID_HELP_CONTENTS);
        else if (openName == "quickstart")
            frame->RunCommand(ID_QUICK_START);
        else if (openName == "importguide")
            CHelpWindow::ShowHelpContext(kImportGuideContext, frame);
        else if (openName == "splash")
            CSplashWnd::ShowSplash(frame);
    });
    return true;
}

} // namespace tavlon::gui
