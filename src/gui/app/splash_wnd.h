#pragma once
// The splash window shown at start: the splash picture over the main window, for a few
// seconds or until the user presses a key or a mouse button anywhere in the program. That key
// or click only dismisses the splash; the window underneath never sees it.

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tavlon::gui {

class SplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 5000;

    // Shows the splash centred over mainWindow (over the primary screen without one) and
    // closes it after ms. A splash already showing is closed first. The splash deletes itself.
    static SplashWnd* ShowSplash(QWidget* mainWindow, int ms = kShowMilliseconds);
    static bool IsShowing();
    // The splash on screen, or nullptr.
    static SplashWnd* Current();

    ~SplashWnd() override;

    // Stops the timer and closes the splash.
    void Dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit SplashWnd(QWidget* mainWindow);

    QPixmap picture_;
    QTimer timer_;
    bool dismissed_ = false;

    static QPointer<SplashWnd> current_;
};

} // namespace tavlon::gui
