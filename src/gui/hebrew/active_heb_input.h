#pragma once
// The on-screen keyboard and the dictionary type into the Hebrew field of the active window.

class QMdiSubWindow;

namespace tavlon::gui {

class CHebInputWnd;

// Makes input the application's active Hebrew field now, and again whenever frame becomes the
// active window. Ends with input.
void KeepActiveHebInput(QMdiSubWindow& frame, CHebInputWnd* input);

} // namespace tavlon::gui
