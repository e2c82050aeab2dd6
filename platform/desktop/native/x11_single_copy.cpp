#include "platform/desktop/native/x11_single_copy.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/desktop/native/x_error_trap.h"

namespace native {

namespace {

using Clock = std::chrono::steady_clock;

// Per user: another user on the same server runs a copy of their own.
Atom SelectionAtom(Display* display) {
    const std::string name = "_QUORREL_RUNNING_U" + std::to_string(getuid());
    return XInternAtom(display, name.c_str(), False);
}
Atom ShowAtom(Display* display) { return XInternAtom(display, "_QUORREL_SHOW", False); }
Atom ShownAtom(Display* display) { return XInternAtom(display, "_QUORREL_SHOWN", False); }

// An unmapped window of our own: it owns the selection in the running copy,
// and receives the answer in a later start.
Window MakeWindow(Display* display) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                         CopyFromParent, CWEventMask, &attributes);
}

// The server's time now: a property change on our window reports it.
Time ServerTime(Display* display, Window window) {
    const Atom stamp = XInternAtom(display, "_QUORREL_TIME", False);
    unsigned char none = 0;
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, &none, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void SendClientMessage(Display* display, Window to, Atom type, long first) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    // No event mask: it goes to the client that made the window.
    XSendEvent(display, to, False, NoEventMask, &event);
}

// The next event, or false when none comes before the deadline.
bool NextEvent(Display* display, Clock::time_point deadline, XEvent& event) {
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

enum class Answer { Shown, OwnerGone, Nothing };

// Waits for the owner's answer to our request, or for the owner to go.
Answer AwaitAnswer(Display* display, Window self, Window owner, Clock::time_point deadline) {
    const Atom shown = ShownAtom(display);
    XEvent event;
    while (NextEvent(display, deadline, event)) {
        if (event.type == ClientMessage && event.xclient.window == self && event.xclient.message_type == shown)
            return Answer::Shown;
        if (event.type == DestroyNotify && event.xdestroywindow.window == owner) return Answer::OwnerGone;
    }
    return Answer::Nothing;
}

}  // namespace

X11SingleCopy::Claim X11SingleCopy::ClaimDisplay(const char* displayName, std::chrono::milliseconds answerWithin) {
    std::unique_ptr<Display, decltype(&XCloseDisplay)> connection(XOpenDisplay(displayName), &XCloseDisplay);
    if (!connection) return {};
    Display* display = connection.get();
    const Window self = MakeWindow(display);
    const Atom selection = SelectionAtom(display);
    const Atom show = ShowAtom(display);
    const auto deadline = Clock::now() + answerWithin;
    Claim claim;
    claim.outcome = Outcome::NoAnswer;
    for (;;) {
        const Time now = ServerTime(display, self);
        // Looking and taking in one step: of two starts at once, the second
        // to look sees the first one's window.
        XGrabServer(display);
        Window owner = XGetSelectionOwner(display, selection);
        bool ownerWatched = false;
        if (owner == None) {
            XSetSelectionOwner(display, selection, self, now);
        } else {
            // Told when it goes: a copy on its way out answers no one.
            XErrorTrap trap(display);
            XSelectInput(display, owner, StructureNotifyMask);
            ownerWatched = !trap.Caught();
        }
        XUngrabServer(display);
        XSync(display, False);
        if (owner == None) {
            if (XGetSelectionOwner(display, selection) == self) {
                claim.outcome = Outcome::Running;
                claim.copy.reset(new X11SingleCopy(display, self));
                connection.release();  // the copy holds it now
                return claim;
            }
            continue;  // taken in between (by a client that does not grab)
        }
        if (!ownerWatched) continue;  // it went as we looked
        if (Clock::now() >= deadline) break;
        {
            XErrorTrap trap(display);
            SendClientMessage(display, owner, show, static_cast<long>(self));
            if (trap.Caught()) continue;
        }
        const Answer answer = AwaitAnswer(display, self, owner, deadline);
        if (answer == Answer::Shown) {
            claim.outcome = Outcome::HandedOver;
            break;
        }
        if (answer == Answer::Nothing) break;
    }
    return claim;
}

X11SingleCopy::X11SingleCopy(Display* display, unsigned long window) : display_(display), window_(window) {}

X11SingleCopy::~X11SingleCopy() { XCloseDisplay(display_); }

int X11SingleCopy::Fd() const { return ConnectionNumber(display_); }

void X11SingleCopy::Serve(const std::function<void()>& show) {
    const Atom showAtom = ShowAtom(display_);
    const Atom shown = ShownAtom(display_);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.window == window_ && event.xclient.message_type == showAtom) {
            show();
            // The start may have gone in the meantime.
            XErrorTrap trap(display_);
            SendClientMessage(display_, static_cast<Window>(event.xclient.data.l[0]), shown, 0);
            trap.Caught();
        } else if (event.type == SelectionRequest) {
            // The selection holds no data: a client that asks is refused.
            XEvent refusal{};
            refusal.xselection.type = SelectionNotify;
            refusal.xselection.requestor = event.xselectionrequest.requestor;
            refusal.xselection.selection = event.xselectionrequest.selection;
            refusal.xselection.target = event.xselectionrequest.target;
            refusal.xselection.property = None;
            refusal.xselection.time = event.xselectionrequest.time;
            XErrorTrap trap(display_);
            XSendEvent(display_, refusal.xselection.requestor, False, NoEventMask, &refusal);
            trap.Caught();
        }
    }
    XFlush(display_);
}

}  // namespace native
