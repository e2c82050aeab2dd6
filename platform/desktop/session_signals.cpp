/*
 * Catches SIGTERM, SIGHUP and SIGINT so the event loop can handle them: the handler writes the
 * signal number as one byte into a non-blocking pipe, the loop watches the read end that
 * SignalPipe returns, and TakeSignals drains it. Only one SignalCatcher is active at a time.
 * RestoreSignals brings back the default actions but keeps the pipe, so bytes already written can
 * still be drained.
 */
#include "platform/desktop/session_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace desktop::session {
namespace {

// What a signal handler may reach: the catcher's write end, as a number.
volatile sig_atomic_t writeEnd = -1;
SignalCatcher* living = nullptr;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a signal that the loop has still to take.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    // write may change errno, and the code this handler interrupts may be about to read it.
    errno = saved;
}

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) ::sigaction(number, &action, nullptr);
}

}  // namespace

SignalCatcher::SignalCatcher() {
    int ends[2];
    // A second catcher while one is active, or a failed pipe2, does nothing: it owns no pipe, and
    // its destructor leaves the first catcher alone.
    if (living || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_.Reset(ends[0]);
    write_.Reset(ends[1]);
    living = this;
    writeEnd = write_.Get();
    SetAction(&OnSignal);
}

SignalCatcher::~SignalCatcher() {
    if (living != this) return;
    RestoreSignals();
    writeEnd = -1;
    living = nullptr;
}

int SignalPipe() { return living ? living->read_.Get() : -1; }

bool TakeSignals() {
    bool any = false;
    char buffer[64];
    while (living) {
        const ssize_t n = ::read(living->read_.Get(), buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    return any;
}

void RestoreSignals() {
    if (living) SetAction(SIG_DFL);
}

}  // namespace desktop::session
