// "Check Now" and "Check for Updates": the current-version message, the
// upgrade offer, and the error road for a reply that is no update file and
// for a server that stalls.
#include <iostream>

#include "tests/e2e/update_check_fixture.h"

namespace e2e {
namespace {

// A lower version on offer is no upgrade either.
class CurrentVersion : public UpdateCheck, public ::testing::WithParamInterface<const char*> {};

TEST_P(CurrentVersion, ShowsTheMessageThenClosesBothWindows) {
    StartCheck(GetParam());
    auto message = WaitForMessage();
    ASSERT_TRUE(message) << "no current-version message appeared";
    EXPECT_EQ(message->title, "Quorrel") << "not the message box";
    DismissAndExpectBothWindowsClosed(*message);
}

INSTANTIATE_TEST_SUITE_P(Versions, CurrentVersion, ::testing::Values("1.3.0", "1.2.9"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(UpdateCheck, NewerVersionOffersTheUpgradeAndItsDownloadOpensTheSite) {
    StartCheck("2.0.0");
    auto dialog = x->WaitForTitle("New version available!");
    ASSERT_TRUE(dialog) << "no upgrade dialog appeared";
    EXPECT_TRUE(WaitForPainted(*dialog)) << "the dialog was never drawn";
    WritePng(ReadScreen(x->display(), dialog->geometry), (sandbox->Root() / "upgrade-dialog.png").string());
    EXPECT_TRUE(x->IsMapped(selfTest->id));

    PressReturnIn(*dialog);  // the default button: download through the browser
    EXPECT_TRUE(x->WaitUntilGone(dialog->id));
    ASSERT_TRUE(PollUntil([&] { return !sandbox->OpenedUrls().empty(); }, 10s)) << "no URL was opened";
    EXPECT_EQ(sandbox->OpenedUrlsWhenHandled(), std::vector<std::string>{home});
    EXPECT_TRUE(PollUntil([&] { return !x->FindByTitle("Update"); }, 5s)) << "the Update window stayed open";
    EXPECT_TRUE(x->IsMapped(selfTest->id)) << "the Self Test window closed on the upgrade road";
}

// Short limits for the stalled servers (the product's are 30 s and 60 s).
const std::map<std::string, std::string> kShortLimits = {{"HttpStallMs", "1500"}, {"HttpTimeLimitMs", "4000"}};

struct ErrorReply {
    const char* name;
    UpdateCheck::ServerReply reply;
    int code;
    bool shortLimits = false;
    // The error comes no sooner than this after the button was pressed (the
    // limit that ends it, less a timer's imprecision).
    int atLeastMs = 0;
};
void PrintTo(const ErrorReply& r, std::ostream* out) { *out << r.name; }

class ErrorRoad : public UpdateCheck, public ::testing::WithParamInterface<ErrorReply> {};

TEST_P(ErrorRoad, ReportsTheCodeAndClosesBothWindows) {
    const ErrorReply& r = GetParam();
    StartCheckWithReply(r.reply, r.shortLimits ? kShortLimits : std::map<std::string, std::string>{});
    auto message = WaitForMessage(30s);
    ASSERT_TRUE(message) << "no message appeared";
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - firstPress).count();
    std::cerr << r.name << ": the message came " << tookMs << " ms after the button was pressed\n";
    EXPECT_GE(tookMs, r.atLeastMs) << "the check ended before its limit";
    EXPECT_FALSE(x->FindByTitle("New version available!")) << "offered as an upgrade";
    const auto text = CopiedText(*message);
    ASSERT_TRUE(text) << "nothing came from the clipboard";
    EXPECT_NE(text->find(CommunicationError(r.code)), std::string::npos) << *text;

    DismissAndExpectBothWindowsClosed(*message);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ErrorRoad,
    ::testing::Values(
        ErrorReply{
            "NotFound", UpdateCheck::ServerReply::Ok("<html><body><h1>404 Not Found</h1></body></html>", 404), 404},
        ErrorReply{
            "ServerError", UpdateCheck::ServerReply::Ok("<html><body>Internal Server Error</body></html>", 500), 500},
        ErrorReply{
            "SignInPage",
            UpdateCheck::ServerReply::Ok("<!DOCTYPE html><html><head><title>Hotel Wi-Fi</title></head>"
                                         "<body><form action=\"/login\"><button>Sign in</button></form></body></html>"),
            600},
        ErrorReply{"NeverAnswers", UpdateCheck::ServerReply::Silent(), 104, true, 1450},
        ErrorReply{"FewerBytesThanPromised",
                   UpdateCheck::ServerReply::ShortOfItsLength(500, "<CurrentVersion>2.0.0</CurrentVersion>"),
                   104,
                   true,
                   1450},
        // A byte every 300 ms never stalls: the time limit ends it.
        ErrorReply{"AByteAtATime",
                   UpdateCheck::ServerReply::Ok("<CurrentVersion>2.0.0</CurrentVersion><Description>Faster captures, "
                                                "fewer clicks, smaller files.</Description><Free>Yes</Free>")
                       .Trickled(300),
                   104,
                   true,
                   3950}),
    [](const ::testing::TestParamInfo<ErrorReply>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
