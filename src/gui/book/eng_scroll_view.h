#pragma once
// The English pane of the book viewer. It carries the viewer's one vertical scroll bar, which
// runs over the shown book whatever its length; every scroll (bar, keys, wheel) becomes a scroll
// action of the model, and the Hebrew pane follows.

#include <QAbstractScrollArea>

namespace tavlon::gui {

class CConcordance;

class CEngScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CEngScrollView(CConcordance& owner, QWidget* parent = nullptr);

    // Puts the bar at the model's scroll position without scrolling.
    void ShowScrollPosition(int position);
    // A wheel turn over either pane: three verses a notch, as lines of the bar; with Ctrl, a zoom
    // step.
    void Wheel(QWheelEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);

    CConcordance& owner_;
    int wheelRest_ = 0; // the part of a notch not yet scrolled (fine-grained wheels)
};

} // namespace tavlon::gui
