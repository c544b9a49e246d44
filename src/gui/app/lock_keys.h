#pragma once
// The state of the Caps Lock, Num Lock and Scroll Lock lights, for the status bar. Read from the
// X server's keyboard indicators when the program runs on X11; elsewhere all three read off.

namespace tavlon::gui {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

LockKeys ReadLockKeys();

} // namespace tavlon::gui
