/*
 * Holds one Xlib connection that the test uses to watch and steer the program's windows from
 * outside. Mapped walks the window tree below the root, looking through window-manager frames to
 * gather the application windows. FindByTitle, WaitForTitle and WaitForNew build on Mapped, and
 * the waiting calls poll it until a timeout. Geometry and Frame give rectangles in root
 * coordinates. The other calls read window properties or send the requests a window manager or
 * user would.
 */
#include "tests/e2e/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>

#include "tests/e2e/poll.h"

namespace e2e {

namespace {

// Windows come and go while the test looks at them: a BadWindow for one that
// just vanished is expected and must not end the test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XWindows::XWindows(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + displayName);
    // The handler is process-wide, so from here on a failed request shows only in the return value
    // of the Xlib call, which each method checks.
    XSetErrorHandler(IgnoreXErrors);
}

XWindows::~XWindows() {
    if (display_) XCloseDisplay(display_);
}

::Window XWindows::root() const { return DefaultRootWindow(display_); }

// Prefers the UTF-8 _NET_WM_NAME, reading up to 1024 32-bit units. It falls back to WM_NAME
// through XFetchName when that property is missing, of another type or empty.
std::string XWindows::Title(::Window id) {
    Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, id, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display_, id, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::optional<Rect> XWindows::Geometry(::Window id) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, id, &a)) return std::nullopt;
    int x = 0, y = 0;
    ::Window child;
    // Translating the origin gives the position relative to the root even inside a frame, where
    // the attributes' x and y would be relative to the frame.
    if (!XTranslateCoordinates(display_, id, root(), 0, 0, &x, &y, &child)) return std::nullopt;
    return Rect{x, y, a.width, a.height};
}

bool XWindows::IsApplicationWindow(::Window id) {
    XClassHint hint{};
    // Having WM_CLASS at all is what makes an application window; its strings are freed unread.
    if (!XGetClassHint(display_, id, &hint)) return false;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return true;
}

std::vector<unsigned long> XWindows::Cardinals(::Window id, const char* property, long most) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    const Atom atom = XInternAtom(display_, property, False);
    // A property of a type other than CARDINAL gives no items, and so an empty vector.
    if (XGetWindowProperty(display_, id, atom, 0, most, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        // For format 32, Xlib stores each item in a long, so the data is read as longs, not as
        // 32-bit ints.
        auto* v = reinterpret_cast<unsigned long*>(data);
        values.assign(v, v + count);
    }
    if (data) XFree(data);
    return values;
}

std::optional<Rect> XWindows::Frame(::Window id) {
    auto client = Geometry(id);
    if (!client) return std::nullopt;
    long left = 0, right = 0, top = 0, bottom = 0;
    const auto extents = Cardinals(id, "_NET_FRAME_EXTENTS", 4);
    // Without the manager's extents, as on a bare server, they stay zero and the frame is the
    // client. For example, a client at 400x300+100+50 with extents 2,2,24,2 gives 404x326+98+26.
    if (extents.size() == 4) {
        left = static_cast<long>(extents[0]), right = static_cast<long>(extents[1]);
        top = static_cast<long>(extents[2]), bottom = static_cast<long>(extents[3]);
    }
    return Rect{client->x - static_cast<int>(left),
                client->y - static_cast<int>(top),
                client->width + static_cast<int>(left + right),
                client->height + static_cast<int>(top + bottom)};
}

std::vector<TopLevel> XWindows::Mapped() {
    std::vector<TopLevel> out;
    // Without a window manager the program's windows are children of the
    // root; with one, each sits inside the manager's frame, and neither the
    // frame nor its title bar names an application class.
    auto visit = [&](auto&& self, ::Window parent, int depth) -> void {
        ::Window rootReturn, parentReturn, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display_, parent, &rootReturn, &parentReturn, &children, &n)) return;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            // A window that is not viewable, being unmapped itself or under an unmapped ancestor,
            // is skipped along with its whole subtree.
            if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
            if (IsApplicationWindow(children[i])) {
                TopLevel t;
                t.id = children[i];
                t.title = Title(children[i]);
                t.overrideRedirect = a.override_redirect;
                if (auto g = Geometry(children[i])) t.geometry = *g;
                out.push_back(t);
            } else if (depth < 2) {
                self(self, children[i], depth + 1);
            }
        }
        if (children) XFree(children);
    };
    visit(visit, root(), 0);
    return out;
}

std::optional<TopLevel> XWindows::FindByTitle(const std::string& title) {
    // Each call rescans the whole tree. With duplicate titles, the first one met wins, walking
    // depth-first through XQueryTree's bottom-to-top stacking order.
    for (const auto& t : Mapped())
        if (t.title == title) return t;
    return std::nullopt;
}

std::optional<TopLevel> XWindows::WaitForTitle(const std::string& title, std::chrono::milliseconds timeout) {
    std::optional<TopLevel> found;
    // Gives nullopt when no window with the title has appeared by the timeout.
    PollUntil([&] { return (found = FindByTitle(title)).has_value(); }, timeout);
    return found;
}

bool XWindows::IsMapped(::Window id) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, id, &a) && a.map_state == IsViewable;
}

bool XWindows::WaitUntilGone(::Window id, std::chrono::milliseconds timeout) {
    // A destroyed window fails XGetWindowAttributes, so it counts as gone just like an unmapped
    // one.
    return PollUntil([&] { return !IsMapped(id); }, timeout);
}

std::optional<TopLevel> XWindows::WaitForNew(const std::vector<TopLevel>& known, bool popup,
                                             std::chrono::milliseconds timeout) {
    std::optional<TopLevel> found;
    PollUntil(
        [&] {
            for (const auto& t : Mapped()) {
                // Popups and ordinary windows are told apart by override-redirect, so a menu never
                // answers a wait for a dialog, and a dialog never answers a wait for a popup.
                if (t.overrideRedirect != popup) continue;
                // Newness is judged by window id alone; windows in `known` that have closed since
                // make no difference.
                bool old = std::any_of(known.begin(), known.end(), [&](const TopLevel& k) { return k.id == t.id; });
                if (!old) {
                    found = t;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

bool XWindows::HasFixedSize(::Window id) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, id, &hints, &supplied)) return false;
    // Both a minimum and a maximum size must be given; a window with only one of them counts as
    // resizable.
    if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) return false;
    return hints.min_width == hints.max_width && hints.min_height == hints.max_height;
}

void XWindows::SendDeleteWindow(::Window id) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    // This is the ICCCM close request; the client decides what to do with it, so callers wait for
    // the window to go with WaitUntilGone.
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window. XFlush sends
    // it without waiting for the server to handle it.
    XSendEvent(display_, id, False, NoEventMask, &e);
    XFlush(display_);
}

void XWindows::Iconify(::Window id) {
    XIconifyWindow(display_, id, DefaultScreen(display_));
    XFlush(display_);
}

std::optional<long> XWindows::WmState(::Window id) {
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::optional<long> state;
    // Reads at most WM_STATE's first two 32-bit fields and requires the property's own WM_STATE
    // type; only the first field, the state, is returned.
    if (XGetWindowProperty(display_, id, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

::Window XWindows::FocusedWindow() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

void XWindows::Focus(::Window id) {
    // With RevertToParent, the focus passes to the nearest viewable ancestor if the window stops
    // being viewable. The XSync lets a FocusedWindow call made right after see the change.
    XSetInputFocus(display_, id, RevertToParent, CurrentTime);
    XSync(display_, False);
}

}  // namespace e2e
