// The end of a session: a signal, or the X server going away, ends the
// program as closing the Control Panel does, and the period and sound chosen
// during the run are in the preferences file afterwards.
#include <X11/keysym.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "tests/e2e/xvfb_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/late_listener.h"

namespace e2e {
namespace {

// What the run below chooses: one step down from 300 s, and "Stay Quiet".
std::string Chosen(int top = 150, int left = 150) {
    return "#Window1Position " + std::to_string(top) + "," + std::to_string(left) + "\n#MyPeriod 240\n#Sound False\n";
}

class SessionEnd : public XvfbFixture {
protected:
    void StartAndChoose() {
        StartProgram();
        ASSERT_TRUE(panel);
        Choose();
    }

    void Choose() {
        ClickInPanel(96, 64 + 18);  // the lower arrow: 300 s -> 240 s
        ASSERT_TRUE(OpenPanelMenu(15));
        auto known = x->Mapped();
        input->Tap({XK_Right});  // the Sound menu, "Use Shutter Click" active
        ASSERT_TRUE(x->WaitForNew(known, /*popup=*/true, 5s)) << "the Sound menu did not open";
        input->Tap({XK_Down});
        input->Tap({XK_Return});  // "Stay Quiet"
        // The program handles its input in order: once it has opened a menu
        // for a click sent after the choices, it has taken them.
        ASSERT_TRUE(OpenPanelMenu(15)) << "the program stopped answering";
    }

    std::string Preferences() const { return ReadFile(sandbox->PreferencesFile().string()); }
};

class SessionEndBySignal : public SessionEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SessionEndBySignal, SavesTheChoicesAndExitsWithZero) {
    StartAndChoose();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(kill(program->Pid(), GetParam()), 0);
    auto status = program->WaitForExit(20s);
    ASSERT_TRUE(status) << "the program did not end on the signal";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(Preferences(), Chosen());
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST_F(SessionEnd, ASignalDuringThePrinterDialogStillSavesAndQuits) {
    StartAndChoose();
    ASSERT_FALSE(HasFatalFailure());
    input->Tap({XK_Escape});  // the File menu that answered above
    auto known = x->Mapped();
    ASSERT_TRUE(OpenPanelMenu(15));
    input->Tap({XK_Down});
    input->Tap({XK_Return});  // "Print Help"
    auto dialog = WaitForNewWindow(known);
    ASSERT_TRUE(dialog) << "no printer dialog appeared";
    ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
    auto status = program->WaitForExit(20s);
    ASSERT_TRUE(status) << "the program did not end while its printer dialog was open";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(Preferences(), Chosen());
    EXPECT_FALSE(fs::exists(sandbox->Documents() / "Quorrel Help.pdf")) << "the cancelled dialog printed";
}

// With Qt's own look, and with its GTK theme, whose toolkit would end the
// process at once on a broken connection.
class SessionEndByXServer : public SessionEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(SessionEndByXServer, SavesTheChoicesAndWhereThePanelWasMoved) {
    if (*GetParam()) sandbox->SetEnvironment("QT_QPA_PLATFORMTHEME", GetParam());
    StartProgram();
    ASSERT_TRUE(panel);
    // Moved as the user would through the window manager: the position saved
    // is the last one the program saw, with no server left to ask.
    XMoveWindow(x->display(), panel->id, 400, 300);
    XFlush(x->display());
    ASSERT_TRUE(PollUntil([&] { return PanelContent().x != 150; }, 5s)) << "the window manager did not move the panel";
    const Rect moved = PanelContent();
    Choose();
    ASSERT_FALSE(HasFatalFailure());
    // The test's own connections go first: they would end this process too.
    input.reset();
    x.reset();
    xvfb->Kill();
    auto status = program->WaitForExit(20s);
    ASSERT_TRUE(status) << "the program kept running without its X server";
    EXPECT_EQ(*status, 1) << "not the orderly end after the connection broke";
    EXPECT_EQ(Preferences(), Chosen(moved.y, moved.x));
}

INSTANTIATE_TEST_SUITE_P(Themes, SessionEndByXServer, ::testing::Values("", "gtk3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "QtOwn");
                         });

// Every window mapped on a display from now on, as its root sees it (a
// window manager's frame, or the window itself without one).
class MapWatch {
public:
    explicit MapWatch(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
        if (!display_) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatch() {
        if (display_) XCloseDisplay(display_);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    bool Watching() const { return display_ != nullptr; }
    // How many windows were mapped since the watch began.
    int Mapped() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify) ++maps_;
        }
        return maps_;
    }

private:
    Display* display_;
    int maps_ = 0;
};

// The session ends while the update check's upgrade dialog or its
// communication-error message is open.
enum class OpenModal { UpgradeDialog, ErrorMessage };
enum class Ending { Signal, XServerGone };

class SessionEndInsideTheUpdateCheck : public SessionEnd,
                                       public ::testing::WithParamInterface<std::tuple<OpenModal, Ending>> {
protected:
    OpenModal Modal() const { return std::get<0>(GetParam()); }

    // Makes the run's choices, then "Check Now" and "Check for Updates";
    // gives the modal that opens.
    std::optional<TopLevel> OpenModalOfTheCheck() {
        server.SetReply(quorrel::test::HttpServer::Reply::Ok(
            "<CurrentVersion>2.0.0</CurrentVersion><Description>Faster.</Description><Free>Yes</Free>"));
        const int port = Modal() == OpenModal::UpgradeDialog ? server.Port() : refusing.Port();
        sandbox->InstallWithBundle({{"UpdateHost", "127.0.0.1"},
                                    {"UpdatePort", std::to_string(port)},
                                    {"MajorVersion", "1"},
                                    {"MinorVersion", "3"},
                                    {"BugVersion", "0"},
                                    {"ShortVersion", "1.3.0"}});
        StartProgram();
        if (!panel) return std::nullopt;
        Choose();  // leaves the File menu open
        for (int menu = 0; menu < 2; ++menu) {  // on to "Check for Update", "Check Now" active
            auto known = x->Mapped();
            input->Tap({XK_Right});
            if (!x->WaitForNew(known, /*popup=*/true, 5s)) return std::nullopt;
        }
        input->Tap({XK_Return});
        auto selfTest = x->WaitForTitle("Self Test");
        if (!selfTest) return std::nullopt;
        // A click that comes before the window takes clicks is lost: again
        // until the check has begun (a second press starts no second check).
        const char* modalTitle = Modal() == OpenModal::UpgradeDialog ? "New version available!" : "Quorrel";
        std::optional<TopLevel> modal;
        PollUntil(
            [&] {
                if (!x->FindByTitle("Update"))
                    input->ClickAt(selfTest->geometry.x + 28 + 78, selfTest->geometry.y + 61 + 10);
                return (modal = x->WaitForTitle(modalTitle, 500ms)).has_value();
            },
            20s);
        return modal;
    }

    quorrel::test::HttpServer server;
    quorrel::test::LateListener refusing;
};

TEST_P(SessionEndInsideTheUpdateCheck, BuildsNoWindowSendsNoRequestAndSaves) {
    const auto modal = OpenModalOfTheCheck();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(modal) << "the check's modal did not open";
    if (Modal() == OpenModal::ErrorMessage) refusing.Listen();  // a request sent from now on is seen
    std::optional<int> status;
    if (std::get<1>(GetParam()) == Ending::Signal) {
        MapWatch watch(xvfb->DisplayName());
        ASSERT_TRUE(watch.Watching());
        ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
        status = program->WaitForExit(20s);
        EXPECT_EQ(watch.Mapped(), 0) << "a window was mapped while the program quit";
        EXPECT_EQ(status, std::optional<int>(0));
    } else {
        input.reset();
        x.reset();
        xvfb->Kill();
        status = program->WaitForExit(20s);
        EXPECT_EQ(status, std::optional<int>(1));
    }
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(server.RequestCount() + refusing.Accepted(), Modal() == OpenModal::UpgradeDialog ? 1 : 0)
        << "a request was sent at the end";
    EXPECT_EQ(Preferences(), Chosen());
}

INSTANTIATE_TEST_SUITE_P(
    Modals, SessionEndInsideTheUpdateCheck,
    ::testing::Combine(::testing::Values(OpenModal::UpgradeDialog, OpenModal::ErrorMessage),
                       ::testing::Values(Ending::Signal, Ending::XServerGone)),
    [](const ::testing::TestParamInfo<std::tuple<OpenModal, Ending>>& info) {
        return std::string(std::get<0>(info.param) == OpenModal::UpgradeDialog ? "UpgradeDialog" : "ErrorMessage") +
               (std::get<1>(info.param) == Ending::Signal ? "Signal" : "XServerGone");
    });

}  // namespace
}  // namespace e2e
