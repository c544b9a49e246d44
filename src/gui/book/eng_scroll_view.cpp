/*
 * Turns the English pane's scroll bar, keys and wheel into scroll actions of the model, and paints
 * the English side of the viewer's page. The bar's range is the fixed kBookScrollRange. Each user
 * action on it is mapped to a BookScrollAction; the model scrolls and returns the position of the
 * new top verse, and the bar is moved there before the owner refreshes. Refresh then calls
 * ShowScrollPosition, which sets the bar with its signals blocked, so that setting does not start
 * another scroll.
 */
#include "gui/book/eng_scroll_view.h"

#include "gui/base/zoom_gestures.h"
#include "gui/book/book_pane_painter.h"
#include "gui/book/book_viewer.h"

#include "book/book_scroll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <optional>

namespace tavlon::gui {

namespace {

std::optional<BookScrollAction> ActionOf(int sliderAction) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return BookScrollAction::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return BookScrollAction::LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return BookScrollAction::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return BookScrollAction::PageDown;
    case QAbstractSlider::SliderToMinimum:
        return BookScrollAction::Top;
    case QAbstractSlider::SliderToMaximum:
        return BookScrollAction::Bottom;
    case QAbstractSlider::SliderMove:
        return BookScrollAction::Thumb;
    default:
        // Any other slider action, such as SliderNoAction, is ignored by OnAction.
        return std::nullopt;
    }
}

} // namespace

CEngScrollView::CEngScrollView(CConcordance& owner, QWidget* parent)
    : QAbstractScrollArea(parent), owner_(owner) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, kBookScrollRange);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // actionTriggered fires for the user's clicks and drags and for triggerAction, but not for
    // setValue, so only user scrolling reaches the model.
    connect(bar, &QAbstractSlider::actionTriggered, this, &CEngScrollView::OnAction);
}

void CEngScrollView::OnAction(int action) {
    const std::optional<BookScrollAction> scroll = ActionOf(action);
    if (!scroll)
        return;
    QScrollBar* bar = verticalScrollBar();
    // sliderPosition is the dragged thumb's place, which the model uses for a Thumb action.
    const int position =
        owner_.Model().Scroll(*scroll, owner_.LayoutOptions(), bar->sliderPosition());
    // The bar takes the position of the verse now at the top, not the one it was moved to.
    bar->setSliderPosition(position);
    owner_.Refresh();
}

void CEngScrollView::ShowScrollPosition(int position) {
    // Only user actions scroll; setting the bar here must not come back as one.
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(position);
}

void CEngScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    PaintPane(painter, palette(), owner_.Fonts(), PaneSide::English, viewport()->width(),
              owner_.Page());
}

// A new height changes the visible line count and a new width changes the wrapping, so the page is
// laid out again.
void CEngScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    owner_.Refresh();
}

void CEngScrollView::keyPressEvent(QKeyEvent* event) {
    if (owner_.HandleKey(event))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void CEngScrollView::mousePressEvent(QMouseEvent* event) {
    // A click of any button takes the focus, but only a left click chooses a verse; Shift extends
    // the choice.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        owner_.ChooseVerseAt(event->position().toPoint().y(),
                             event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CEngScrollView::Wheel(QWheelEvent* event) {
    // The bar's own wheel handling moves its position by a few of its 10000 steps, which is
    // less than a verse in a long book; whole lines always move.
    if (const std::optional<int> zoom = ZoomForWheel(*event, owner_.Zoom())) {
        owner_.SetZoom(*zoom);
        event->accept();
        return;
    }
    // Deltas add up until they make a whole notch of 120. A fine wheel that sends 40 at a time
    // scrolls on every third event. The remainder keeps its sign, since the division truncates
    // toward zero, so -50 leaves 0 notches and -50 in wheelRest_.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    const int lines = notches * QApplication::wheelScrollLines();
    for (int i = 0; i < (lines < 0 ? -lines : lines); ++i)
        verticalScrollBar()->triggerAction(lines > 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
}

void CEngScrollView::wheelEvent(QWheelEvent* event) {
    Wheel(event);
}

} // namespace tavlon::gui
