#pragma once
// The frame of a child window in the main window's workspace. It has no maximize box, carries
// the document its view shows, and can hold size limits: the search windows put their opening
// size as the minimum, so they cannot be made smaller than they opened.

#include "gui/frame/window_context.h"

#include <QMdiSubWindow>
#include <QPoint>

#include <memory>

namespace tavlon::gui {

class CommandTarget;

// The limits a frame puts on the sizes the window may take; a zero member leaves the system's
// value.
struct SizeLimits {
    QPoint reserved;
    QPoint maxSize;
    QPoint maxPosition;
    QPoint minTrackSize;
    QPoint maxTrackSize;
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // menuId: the resource id of the template, whose menu the main window shows while this
    // window is active. document: shared with the other frames of the same family. context:
    // what the window is handed (copied; none: a window without the program's files).
    CChildFrame(int menuId, std::shared_ptr<QObject> document,
                const WindowContext* context = nullptr, QWidget* parent = nullptr);

    int MenuId() const { return menuId_; }
    QObject* Document() const { return document_.get(); }
    // What the view of this frame is handed: files, fonts, caches, how to open other windows.
    const WindowContext& Context() const { return context_; }
    std::shared_ptr<QObject> SharedDocument() const { return document_; }

    // The view's commands, when it handles any.
    CommandTarget* Target() const;

    int limitsActive = 0;
    SizeLimits limits;
    // Applies the limits when limitsActive is set.
    void ApplyLimits();
    // The frame's present outer size becomes its minimum tracking size, and the limits apply.
    void KeepOpeningSizeAsMinimum();

private:
    int menuId_;
    std::shared_ptr<QObject> document_;
    WindowContext context_;
};

} // namespace tavlon::gui
