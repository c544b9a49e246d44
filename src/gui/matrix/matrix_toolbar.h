#pragma once
// The code matrix window's toolbar: two buttons that choose what a click on the letters does,
// open the text there or magnify it. The status bar shows their prompts; they have no
// tooltips.

#include <QToolBar>

namespace tavlon::gui {

enum MatrixCommand : int {
    ID_MATRIX_VIEW_TEXT = 32824,
    ID_MATRIX_MAGNIFY = 32826,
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
    QAction* viewText_ = nullptr;
    QAction* magnify_ = nullptr;
};

// The pictures of the two buttons, drawn here.
QPixmap MatrixToolImage(int commandId);

} // namespace tavlon::gui
