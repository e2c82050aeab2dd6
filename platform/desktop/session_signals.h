// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, Ctrl+C) are taken in the
// event loop: the handler only writes to a pipe that the loop watches, and
// the loop ends the session as the user's closing would.
#pragma once

#include "platform/core/unique_fd.h"

namespace desktop::session {

// Catches the three signals for as long as it lives (one at a time), and
// owns the pipe. Without a pipe the default actions stay.
class SignalCatcher {
public:
    SignalCatcher();
    ~SignalCatcher();  // the default actions again, then the pipe closed
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

private:
    fw::UniqueFd read_, write_;
    friend int SignalPipe();
    friend bool TakeSignals();
};

// The living catcher's read end, or -1.
int SignalPipe();
// Empties the pipe; true when a signal had come.
bool TakeSignals();
// The default actions again (once the loop is over, a signal ends at once).
void RestoreSignals();

}  // namespace desktop::session
