// The process entry of the real binary: the desktop backend over Qt, then the
// program. Without an X display there is nothing to show: say so and stop.
#include "app/startup.h"
#include "platform/core/standard_paths.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/native/x11_monitors.h"
#include "platform/desktop/native/x11_single_copy.h"
#include "platform/desktop/session_signals.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int, char** argv) {
    // A file-size limit makes a write fail with EFBIG, which the writers
    // report like a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A logout's SIGHUP or SIGTERM, or Ctrl+C, is taken by the event loop
    // once it runs; one that comes earlier waits for it.
    const desktop::session::SignalCatcher signalCatcher;
    auto input = native::X11Input::Open();
    if (!input) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "quorrel: cannot open the X display \"%s\"%s\n",
                     display ? display : "",
                     display && *display ? "" : " (DISPLAY is not set)");
        return 1;
    }
    // Without a home the pictures and the preferences have nowhere to go: the
    // program only says so (below), so it holds no claim on the display that
    // a later start would wait on.
    const bool homeless = fw::paths::HomePath().empty();
    // One copy per user and display: a later start shows the running copy's
    // Control Panel and leaves before it makes a window, a folder or a file.
    // The running copy answers from its loop; one that is still starting on
    // a loaded machine takes a while.
    native::X11SingleCopy::Claim claim;
    if (!homeless) {
        claim = native::X11SingleCopy::ClaimDisplay(nullptr, std::chrono::seconds(20));
        if (claim.outcome == native::X11SingleCopy::Outcome::HandedOver) return 0;
        if (claim.outcome != native::X11SingleCopy::Outcome::Running) {
            std::fprintf(stderr,
                         "quorrel: %s\n",
                         claim.outcome == native::X11SingleCopy::Outcome::NoAnswer
                             ? "Quorrel is already running on this display, but it does not answer"
                             : "cannot open the X display");
            return 1;
        }
    }
    // The program is an X11 application; it reads no options of its own.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Where RandR names no monitor, Qt would take the screen for an empty
    // one and pop its menus up at the corner, squeezed: let it see the root
    // window instead.
    if (!native::RandrNamesMonitors()) qputenv("QT_XCB_NO_XRANDR", "1");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Quorrel"));

    auto backend = std::make_unique<desktop::DesktopBackend>(std::move(input));
    // Say plainly that there is no home, and stop. Nothing is there to save,
    // so a logout's or Ctrl+C's signal ends the message at once.
    if (homeless) {
        desktop::session::RestoreSignals();
        if (!desktop::session::TakeSignals())
            backend->RunMessageBox(
                "Quorrel cannot find your home folder: HOME is not set, and the user database "
                "gives none for your user. Without it there is nowhere to keep your "
                "screenshots and preferences, so Quorrel stops.");
        return 1;
    }
    desktop::DesktopBackend* desktopBackend = backend.get();
    desktopBackend->ServeLaterStarts(std::move(claim.copy));
    fw::InstallBackend(std::move(backend));
    // When the process exits inside the loop, the windows have been closed
    // (the preferences saved); the program's end after its loop follows,
    // the same that main runs when the loop returns.
    desktopBackend->SetEndOfProcess([] { quorrel::EndProgram(); });
    const int status = quorrel::main();
    // Qt's objects go while Qt is still there; the backend itself stays
    // installed until the framework lets it go.
    desktopBackend->Shutdown();
    return status;
}
