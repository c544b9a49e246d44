#pragma once
// The on-screen keyboard and the dictionary type into the Hebrew field of the active window.

namespace tavlon::gui {

class CChildFrame;
class CHebInputWnd;

// Makes input the program's active Hebrew field (through the frame's window context) now, and
// again whenever frame becomes the active window. Ends with input.
void KeepActiveHebInput(CChildFrame& frame, CHebInputWnd* input);

} // namespace tavlon::gui
