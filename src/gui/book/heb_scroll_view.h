#pragma once
// The Hebrew pane of the book viewer: the same verses as the English pane, right-aligned, on
// the same lines. It has no scroll bar of its own; keys and the wheel over it scroll the
// English pane, which it follows. F6 reaches it as a pane of its own.

#include <QWidget>

namespace tavlon::gui {

class CConcordance;

class CHebScrollView : public QWidget {
    Q_OBJECT
public:
    explicit CHebScrollView(CConcordance& owner, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CConcordance& owner_;
};

} // namespace tavlon::gui
