// One running copy per user and X display. The running copy owns an X
// selection named after the user; the server lets it go when that copy's
// connection ends, however the copy ended, so a killed copy leaves nothing
// behind. A later start finds the owner, asks it to show itself, and leaves.
// A selection belongs to the server, whatever name the display is reached by.
#pragma once
#include <chrono>
#include <functional>
#include <memory>

struct _XDisplay;

namespace native {

class X11SingleCopy {
public:
    enum class Outcome {
        Running,     // this start is the running copy
        HandedOver,  // the running copy took the request to show itself
        NoAnswer,    // a copy holds the display but took no request in time
        NoDisplay,   // the display cannot be opened
    };
    struct Claim {
        Outcome outcome = Outcome::NoDisplay;
        std::unique_ptr<X11SingleCopy> copy;  // for Running: held for the whole run
    };

    // Becomes the running copy on the display (nullptr: $DISPLAY), or hands
    // over to the one there. Two starts at once: exactly one runs. A copy
    // that ends before it answers (one closing) leaves the display to this
    // start. `answerWithin` bounds the wait for the running copy's answer.
    static Claim ClaimDisplay(const char* displayName, std::chrono::milliseconds answerWithin);

    ~X11SingleCopy();
    X11SingleCopy(const X11SingleCopy&) = delete;
    X11SingleCopy& operator=(const X11SingleCopy&) = delete;

    // The connection's descriptor: readable when a later start may be asking.
    int Fd() const;
    // Takes what has come: for each later start, show() runs and the start
    // is told that it was served. Reads everything Xlib has queued, so that
    // nothing waits behind a descriptor that no longer turns readable.
    void Serve(const std::function<void()>& show);

private:
    X11SingleCopy(_XDisplay* display, unsigned long window);
    _XDisplay* display_;
    unsigned long window_;
};

}  // namespace native
