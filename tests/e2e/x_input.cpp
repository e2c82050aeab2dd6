/*
 * Drives the X server with synthetic input through the XTest extension: key presses and releases,
 * pointer moves, and clicks of button 1. Every public call ends in an XSync, so the server has
 * handled each event before the call returns and events arrive in the order the test sends them.
 * Taps and ClickAt pause between press and release.
 */
#include "tests/e2e/x_input.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <vector>

#include "tests/e2e/poll.h"

namespace e2e {

XInput::XInput(Display* display) : display_(display) {
    int event, error, major, minor;
    // The constructor throws when the server lacks XTest, so later calls can count on the
    // extension being there.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest");
}

void XInput::Key(KeySym key, bool down) {
    KeyCode code = XKeysymToKeycode(display_, key);
    // A key sym with no key in the server's keyboard map gives code 0, which throws rather than
    // sending key 0.
    if (!code) throw std::runtime_error("no key code for a key sym");
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XInput::Press(KeySym key) { Key(key, true); }
void XInput::Release(KeySym key) { Key(key, false); }

void XInput::Tap(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) Press(k);
    Pause(30ms);
    // The keys are released in reverse order, so a modifier pressed first is released last:
    // Tap({XK_Shift_L, XK_A}) presses Shift and then A, and releases A and then Shift.
    std::vector<KeySym> reversed(keys.begin(), keys.end());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) Release(*it);
    Pause(30ms);
}

void XInput::MoveTo(int x, int y, int screen) {
    // XTest moves the pointer within the screen it is on; a warp takes it
    // from one screen to another.
    if (screen >= 0)
        XWarpPointer(display_, None, RootWindow(display_, screen), 0, 0, 0, 0, x, y);
    else
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XInput::ButtonDown() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
}

void XInput::ButtonUp() {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XInput::ClickInWindow(::Window window, int x, int y) {
    // The grab keeps other clients' requests from being processed until the ungrab, so the window
    // cannot move between the translation and the click.
    XGrabServer(display_);
    int rootX = 0, rootY = 0;
    ::Window child;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child)) {
        // The grab is released before throwing, or every other client, the program included, would
        // stay blocked.
        XUngrabServer(display_);
        XSync(display_, False);
        throw std::runtime_error("no window to click in");
    }
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XUngrabServer(display_);
    XSync(display_, False);
}

void XInput::ClickAt(int x, int y) {
    // ClickAt takes root coordinates and holds no grab, so a window that moves between the move
    // and the press gets the click elsewhere.
    MoveTo(x, y);
    Pause(20ms);
    ButtonDown();
    Pause(40ms);
    ButtonUp();
}

}  // namespace e2e
