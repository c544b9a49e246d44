#pragma once
// The code matrix window's toolbar: two buttons that choose what a click on the letters does,
// open the text there or magnify it, then the zoom: smaller, larger, and fit to the window.
// The status bar shows their prompts; they have no tooltips.

#include <QToolBar>

#include <map>

namespace tavlon::gui {

enum MatrixCommand : int {
    ID_MATRIX_VIEW_TEXT = 32824,
    ID_MATRIX_MAGNIFY = 32826,
    ID_MATRIX_ZOOM_OUT = 32840,
    ID_MATRIX_ZOOM_IN = 32841,
    ID_MATRIX_ZOOM_FIT = 32842,
};

class MatrixToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit MatrixToolBar(QWidget* parent = nullptr);

    QAction* Action(int commandId) const;

signals:
    void commandTriggered(int commandId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, QAction*> actions_;
};

// The pictures of the buttons, drawn here.
QPixmap MatrixToolImage(int commandId);

} // namespace tavlon::gui
