/*
 * Reads the keyboard lock lights through the X keyboard extension when running on X11, loading
 * libX11 at run time. Each step that can fail (no X11 display, no library or symbol, a nonzero
 * return from the call) leaves all three keys off.
 */
#include "gui/app/lock_keys.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace tavlon::gui {
namespace {

// libX11 is looked up at run time, so the program neither links nor needs it on other
// platforms (Wayland, offscreen).
using XkbGetIndicatorStateFn = int (*)(void* display, unsigned int device, unsigned int* state);

XkbGetIndicatorStateFn IndicatorFunction() {
    // Looked up once per process; a failed load stays null for the rest of the run, and the
    // library is never closed.
    static XkbGetIndicatorStateFn function = [] {
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        return library ? reinterpret_cast<XkbGetIndicatorStateFn>(
                             dlsym(library, "XkbGetIndicatorState"))
                       : nullptr;
    }();
    return function;
}

void* X11Display() {
#if QT_CONFIG(xcb)
    // The native interface is null when the program runs on another platform, and without xcb
    // support this code is left out entirely.
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
#endif
    return nullptr;
}

} // namespace

LockKeys ReadLockKeys() {
    constexpr unsigned int kCoreKeyboard = 0x0100;
    LockKeys keys;
    void* display = X11Display();
    if (!display)
        return keys;
    auto function = IndicatorFunction();
    unsigned int state = 0;
    // A nonzero result from the call counts as failure.
    if (!function || function(display, kCoreKeyboard, &state) != 0)
        return keys;
    // Bits 0, 1 and 2 give caps, num and scroll; a state of 0x3 means Caps Lock and Num Lock are
    // on, and higher bits are ignored.
    keys.caps = state & 0x1;
    keys.num = state & 0x2;
    keys.scroll = state & 0x4;
    return keys;
}

} // namespace tavlon::gui
