/*
 * Draws the Hebrew side of the viewer's page and passes its input to the viewer: keys go to
 * HandleKey, left clicks to ChooseVerseAt, and wheel turns to the English pane's Wheel, so this
 * pane scrolls only through the English pane's bar.
 */
#include "gui/book/heb_scroll_view.h"

#include "gui/book/book_pane_painter.h"
#include "gui/book/book_viewer.h"
#include "gui/book/eng_scroll_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tavlon::gui {

CHebScrollView::CHebScrollView(CConcordance& owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    // paintEvent fills the whole rect itself, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A pane of its own for F6; its keys move both panes as the English pane's do.
    setFocusPolicy(Qt::StrongFocus);
}

void CHebScrollView::keyPressEvent(QKeyEvent* event) {
    if (owner_.HandleKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void CHebScrollView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        owner_.ChooseVerseAt(event->position().toPoint().y(),
                             event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CHebScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    PaintPane(painter, palette(), owner_.Fonts(), PaneSide::Hebrew, width(), owner_.Page());
}

void CHebScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.Refresh();
}

void CHebScrollView::wheelEvent(QWheelEvent* event) {
    // Its wheel turns scroll through the English pane, whose bar drives both panes.
    owner_.EnglishView()->Wheel(event);
}

} // namespace tavlon::gui
