// The end of the user's session (a signal, a logout) as the backends report
// it: the program ends as closing the Control Panel ends it.
#include "program_fixture.h"

#include "capture/window1.h"
#include "settings/settings.h"
#include "tests/support/bundle_file.h"
#include "tests/support/http_server.h"
#include "tests/support/late_listener.h"

namespace quorrel::test {
namespace {

using fw::headless::Headless;
using fw::headless::ModalAnswer;
using fw::headless::ModalRequest;

class SessionEndTest : public ProgramFixture {};

TEST_F(SessionEndTest, ClosesEveryWindowSavesTheRunsChoicesAndExitsWithZero) {
    const int status = Run([&](Headless& h) {
        h.PressDown(ControlPanel(), "UpDownArrows1");  // 300 -> 240
        h.ChooseMenu("SoundStayQuiet");
        h.ChooseMenu("HelpShowHelp");
        h.ChooseMenu("SoundAbout");
        h.EndSession();
        EXPECT_TRUE(h.Quitting());
        EXPECT_EQ(fw::RuntimeGetImplicitWindow("Help.Help"), nullptr);
        EXPECT_EQ(fw::RuntimeGetImplicitWindow("AboutBox.AboutBox"), nullptr);
        EXPECT_EQ(ControlPanel(), nullptr);
        h.EndSession();  // a second signal while ending changes nothing
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadPrefs(), "#Window1Position 150,150\n#MyPeriod 240\n#Sound False\n");
}

TEST_F(SessionEndTest, EndsFromInsideAnOpenMessage) {
    hl().SetScreen(SolidScreen(64, 48, 0x102030));
    WriteFile(ScreenshotsDir(), "not a folder");  // the save fails: a message opens
    bool ended = false;
    hl().SetModalScript([&](Headless& h, const ModalRequest&) {
        h.ChooseMenu("SoundStayQuiet");
        h.EndSession();
        ended = h.Quitting() && !ControlPanel();
        return ModalAnswer{};
    });
    const int status = Run([&](Headless& h) {
        h.MoveWindow(ControlPanel(), 40, 70);
        h.SetKeys(true, true);
        h.Advance(10);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hl().Log().messageBoxes, std::vector<std::string>{"Picture was not taken!"});
    EXPECT_EQ(ReadPrefs(), "#Window1Position 40,70\n#MyPeriod 300\n#Sound False\n");
}

// The session ends while the update check's dialog or message is open: the
// code after it must build no window (an Update window would send a request,
// a new Control Panel would show while the program quits).
struct ModalAtTheEnd {
    const char* name;
    const char* offered;  // the version the server offers; nil: the request fails (the error message)
    ModalRequest::Kind kind;
};

void PrintTo(const ModalAtTheEnd& modal, std::ostream* out) { *out << modal.name; }

class SessionEndInsideTheUpdateCheck : public ProgramFixture, public ::testing::WithParamInterface<ModalAtTheEnd> {};

TEST_P(SessionEndInsideTheUpdateCheck, BuildsNoWindowAndSendsNoRequest) {
    HttpServer server;
    const bool refused = GetParam().offered == nullptr;
    if (!refused)
        server.SetReply(HttpServer::Reply::Ok("<CurrentVersion>" + std::string(GetParam().offered) +
                                              "</CurrentVersion><Free>Yes</Free>"));
    LateListener refusing;
    const int port = refused ? refusing.Port() : server.Port();
    SetBundleKeys(ResourcesDir() / "bundle.ini", {{"MajorVersion", "1"}, {"MinorVersion", "3"}, {"BugVersion", "0"},
                                                  {"UpdateHost", "127.0.0.1"}, {"UpdatePort", std::to_string(port)}});
    std::vector<ModalRequest::Kind> modals;
    hl().SetModalScript([&](Headless& h, const ModalRequest& request) {
        modals.push_back(request.kind);
        if (refused) refusing.Listen();  // a request sent from now on is seen
        h.EndSession();
        ModalAnswer cancelled;  // what a dialog ended by the quit answers
        cancelled.button = 1;
        return cancelled;
    });
    const int status = Run([&](Headless& h) {
        h.PressDown(ControlPanel(), "UpDownArrows1");  // 300 -> 240
        h.ChooseMenu("SoundStayQuiet");
        ASSERT_TRUE(h.ChooseMenu("CheckforUpdateCheckNow"));
        h.Click(fw::RuntimeGetImplicitWindow("selfTest.selfTest"), "PushButton1");
        ASSERT_TRUE(h.RunUntil([&] { return h.Quitting(); }, 10000)) << "no dialog ended the session";
        std::vector<std::string> open;
        for (const auto& w : fw::OpenWindows()) open.push_back(w->ClassName());
        EXPECT_EQ(open, std::vector<std::string>{}) << "built at the end";
    });
    EXPECT_EQ(modals, std::vector<ModalRequest::Kind>{GetParam().kind});
    EXPECT_EQ(server.RequestCount() + refusing.Accepted(), refused ? 0 : 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadPrefs(), "#Window1Position 150,150\n#MyPeriod 240\n#Sound False\n");
}

INSTANTIATE_TEST_SUITE_P(Modals, SessionEndInsideTheUpdateCheck,
                         ::testing::Values(ModalAtTheEnd{"UpgradeDialog", "2.0.0", ModalRequest::Kind::MessageDialog},
                                           ModalAtTheEnd{"CurrentVersionMessage", "1.3.0", ModalRequest::Kind::MessageBox},
                                           ModalAtTheEnd{"ErrorMessage", nullptr, ModalRequest::Kind::MessageBox}),
                         [](const ::testing::TestParamInfo<ModalAtTheEnd>& info) { return info.param.name; });

}  // namespace
}  // namespace quorrel::test
