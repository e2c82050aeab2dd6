// The update check through the whole program: "Check Now", then "Check for
// Updates", against an update server of the test's own on loopback.
#include "program_fixture.h"
#include "tests/support/bundle_file.h"
#include "tests/support/control_lookup.h"
#include "tests/support/http_server.h"
#include "update/self_test.h"
#include "update/update_window.h"

#include <gtest/gtest.h>

namespace {

using fw::headless::Headless;
using fw::headless::ModalAnswer;
using fw::headless::ModalRequest;
using quorrel::test::ControlNamed;
using quorrel::test::HttpServer;
using quorrel::test::SetBundleKeys;

// Written as HomePage in the bundle; the download and the Go to Website buttons are expected to
// open exactly this address.
const char* const kHome = "http://home.quorrel.test/";
const char* const kCurrentMessage = "You are using the current version. No update is available.";

// The three elements go in this order, with version and free inserted as given, so callers can
// pass empty, untrimmed or non-numeric text.
std::string UpdateFile(const std::string& version, const std::string& free,
                       const std::string& description = "Faster captures.") {
    return "<?xml version=\"1.0\"?>\n<update><CurrentVersion>" + version + "</CurrentVersion><Description>" +
           description + "</Description><Free>" + free + "</Free></update>\n";
}

// What a modal showed, as the program had set it up.
struct SeenDialog {
    // The dialog's texts as the program had set them, read at the moment the modal was shown.
    std::string title, message, explanation, alternateCaption;
    // The dialog's icon number as set by the program; the upgrade offer is expected to use 3.
    int32_t icon = 0;
    bool cancelVisible = false, alternateVisible = false;
};

// Runs the whole program with its bundle pointing at this test's loopback server, answers every
// modal from a script, and records what each modal showed together with the program's state at
// that moment.
class UpdateWindowTest : public quorrel::test::ProgramFixture {
protected:
    // The server member already exists and is listening here, so its port can go into the bundle
    // before the program starts.
    void SetUp() override {
        ProgramFixture::SetUp();
        WriteBundle(server.Port());
        // Message dialogs (the upgrade offer) are recorded and answered with dialogButton. Message
        // boxes are recorded with a snapshot of beeps, open windows, label, progress bar and
        // Control Panel focus count, so tests can check what happened before the message and what
        // only after it.
        hl().SetModalScript([this](Headless&, const ModalRequest& request) {
            ModalAnswer answer;
            if (request.kind == ModalRequest::Kind::MessageDialog) {
                auto& d = *request.dialog;
                dialogs.push_back({d.Title(),
                                   d.Message(),
                                   d.Explanation(),
                                   d.AlternateActionButton()->Caption(),
                                   d.Icon(),
                                   d.CancelButton()->Visible(),
                                   d.AlternateActionButton()->Visible()});
                // From the tests: 0 downloads and closes the Update window, 1 cancels, and 2 goes
                // to the website while the window stays.
                answer.button = dialogButton;
            } else if (request.kind == ModalRequest::Kind::MessageBox) {
                messages.push_back(request.text);
                beepsAtMessage = hl().Log().beeps;
                // True only if the Update and Self Test windows are both still open while the
                // message shows.
                windowsOpenAtMessage = Update() != nullptr && SelfTest() != nullptr;
                if (auto w = Update()) {
                    labelAtMessage = ControlNamed<fw::Label>(w, "StaticText1")->Text();
                    barVisibleAtMessage = ControlNamed<fw::ProgressBar>(w, "ProgressBar1")->Visible();
                }
                // The Control Panel's focus count at the message; the error tests compare it with
                // the count taken before the error to show that the focus is given only after the
                // message.
                if (auto panel = ControlPanel()) focusesAtMessage = fw::headless::PeerOf(panel)->focuses;
            }
            // For a message box the default answer is returned.
            return answer;
        });
    }

    void WriteBundle(int port) {
        SetBundleKeys(ResourcesDir() / "bundle.ini",
                      {{"MajorVersion", "1"},
                       {"MinorVersion", "3"},
                       {"BugVersion", "0"},
                       {"ShortVersion", "1.3.0"},
                       {"LongVersion", "1.3.0 Linux"},
                       {"UpdateScheme", "http"},
                       {"UpdateHost", "127.0.0.1"},
                       {"UpdatePort", std::to_string(port)},
                       {"HomePage", kHome},
                       {"MailAddress", "author@quorrel.test"}});
    }

    // The implicit window lookup returns null once the window is closed, so the tests use these
    // two helpers as checks on whether each window is open.
    static std::shared_ptr<fw::Window> SelfTest() { return fw::RuntimeGetImplicitWindow("selfTest.selfTest"); }
    static std::shared_ptr<fw::Window> Update() { return fw::RuntimeGetImplicitWindow("updateWindow.updateWindow"); }

    // "Check Now", then "Check for Updates".
    void StartCheck(Headless& h) {
        // These ASSERTs abort only this helper, not the test; the test then goes on, and its own
        // checks fail.
        ASSERT_TRUE(h.ChooseMenu("CheckforUpdateCheckNow"));
        ASSERT_TRUE(SelfTest());
        // Pressing the Self Test window's button is what starts the check and opens the Update
        // window.
        h.Click(SelfTest(), "PushButton1");
        ASSERT_TRUE(Update());
    }
    // Waits (real time) until the Update window has closed.
    bool UpdateCloses(Headless& h) {
        // Returns false if the window is still open after 5000 ms of real time.
        return h.RunUntil([] { return !Update(); }, 5000);
    }
    bool RequestArrives(Headless& h) {
        // Exactly one request, because the reply is scripted per connection and the tests expect a
        // single check.
        return h.RunUntil([&] { return server.RequestCount() == 1; }, 5000);
    }
    // A while of real time in which nothing more should happen.
    static void Settle(Headless& h) {
        // The predicate is never true, so this always runs the full 150 ms.
        h.RunUntil([] { return false; }, 150);
    }

    HttpServer server;
    std::vector<SeenDialog> dialogs;
    std::vector<std::string> messages;
    // Message dialogs get this answer; tests that need another button set it before Run.
    int dialogButton = 1;  // cancel
    std::string labelAtMessage;
    // These start values are ones the checks reject, so a test whose message box never appeared
    // fails on them rather than passing by default.
    bool barVisibleAtMessage = true;
    int focusesAtMessage = -1;
    int beepsAtMessage = -1;
    bool windowsOpenAtMessage = false;
};

// The class is not registered until its getter first runs; a second call returns the same record
// rather than defining the class again.
TEST(SelfTestClass, GetterDefinesTheClassOnceWithItsMembersInOrder) {
    fw::headless::InstallNew();
    ASSERT_EQ(fw::RuntimeGetClass("selfTest.selfTest"), nullptr);
    const fw::ClassRecord* record = quorrel::selfTestClassGetter();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "selfTest.selfTest");
    EXPECT_EQ(record->superclass, "Window");
    EXPECT_EQ(record->members,
              (std::vector<std::string>{"Layout",
                                        "CreateControls",
                                        "_CreateControls0",
                                        "StaticText1",
                                        "StaticText2",
                                        "PushButton1",
                                        "StaticText2_Open",
                                        "PushButton1_Action"}));
    EXPECT_EQ(quorrel::selfTestClassGetter(), record);
    EXPECT_EQ(fw::RuntimeGetClass("selfTest.selfTest"), record);
}

// Choosing the menu again brings back the same Self Test window, and no request goes out until its
// button is pressed.
TEST_F(UpdateWindowTest, SelfTestShowsTheLongVersionAndStaysSingle) {
    Run([&](Headless& h) {
        ASSERT_TRUE(h.ChooseMenu("CheckforUpdateCheckNow"));
        auto first = SelfTest();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Title(), "Self Test");
        EXPECT_EQ(ControlNamed<fw::Label>(first, "StaticText2")->Text(), "1.3.0 Linux");
        EXPECT_TRUE(ControlNamed<fw::PushButton>(first, "PushButton1")->Default());
        ASSERT_TRUE(h.ChooseMenu("CheckforUpdateCheckNow"));
        EXPECT_EQ(SelfTest(), first);
        EXPECT_EQ(server.RequestCount(), 0);  // no check before the button
    });
}

class CurrentVersionTest : public UpdateWindowTest, public ::testing::WithParamInterface<const char*> {};

// The message shows with the label already changed and the bar hidden, and both windows close only
// after it is answered; the Control Panel stays.
TEST_P(CurrentVersionTest, ShowsTheMessageThenClosesBothWindows) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile(GetParam(), "Yes")));
    Run([&](Headless& h) {
        StartCheck(h);
        EXPECT_EQ(Update()->Title(), "Update");
        EXPECT_EQ(ControlNamed<fw::ProgressBar>(Update(), "ProgressBar1")->Maximum(), 0);  // indeterminate
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_FALSE(SelfTest());
        EXPECT_TRUE(ControlPanel());
    });
    EXPECT_EQ(messages, std::vector<std::string>{kCurrentMessage});
    EXPECT_TRUE(windowsOpenAtMessage) << "both windows close only after the message";
    // Unlike the error road, the current-version message comes with no beep.
    EXPECT_EQ(beepsAtMessage, 0);
    EXPECT_EQ(labelAtMessage, "This version is current.");
    EXPECT_FALSE(barVisibleAtMessage);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(server.RequestCount(), 1);
}

// The fourth piece is never read; white space around the numbers is not a
// difference (a version on a line of its own). A lower version is not new.
INSTANTIATE_TEST_SUITE_P(Offers, CurrentVersionTest,
                         ::testing::Values("1.3.0", "1.3.0.4", "\n1.3.0\n", "\r\n1.3.0\r\n", "\t1.3.0 ", "1.2.9",
                                           "1.2.10", "0.9.9", "1.3"));

// One upgrade offer: the version and Free texts served, and the full dialog message expected.
struct UpgradeCase {
    const char* name;
    std::string version, free;
    std::string message;
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class UpgradeTest : public UpdateWindowTest, public ::testing::WithParamInterface<UpgradeCase> {};

const std::string kFreeWording =
    "This is a free upgrade. Would you like to automatically download this update (using your web browser)?";
const std::string kPaidWording =
    "This is a paid upgrade. Would you like to automatically download the trial version (using your web browser)?";

// dialogButton keeps its default of cancel, so the dialog closes the Update window, the Self Test
// window stays, and no address is opened.
TEST_P(UpgradeTest, OffersTheUpgradeAndCancelLeavesTheSelfTestOpen) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile(GetParam().version, GetParam().free)));
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_TRUE(SelfTest());
    });
    ASSERT_EQ(dialogs.size(), 1u);
    const SeenDialog& d = dialogs[0];
    EXPECT_EQ(d.title, "New version available!");
    EXPECT_EQ(d.message, GetParam().message);
    EXPECT_EQ(d.explanation, "Faster captures.");
    EXPECT_EQ(d.icon, 3);
    EXPECT_TRUE(d.cancelVisible);
    EXPECT_TRUE(d.alternateVisible);
    EXPECT_EQ(d.alternateCaption, "Go to Website");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(hl().Log().urls.empty());
}

// The message is "Version " plus the offered text as served, then the running 1.3.0 and the
// wording that "Yes" in Free selects; any other Free text, empty or with line breaks, gives the
// paid wording.
INSTANTIATE_TEST_SUITE_P(
    Offers, UpgradeTest,
    ::testing::Values(
        // Fields compare as numbers: 10 is above 3.
        UpgradeCase{"HigherMinorFree",
                    "1.10.0",
                    "Yes",
                    "Version 1.10.0 is now available. (You are using version 1.3.0.) " + kFreeWording},
        UpgradeCase{"MajorPaid",
                    "2.0.0",
                    "No",
                    "Version 2.0.0 is now available. (You are using version 1.3.0.) " + kPaidWording},
        UpgradeCase{"EmptyFreeIsPaid",
                    "2.0.0",
                    "",
                    "Version 2.0.0 is now available. (You are using version 1.3.0.) " + kPaidWording},
        // The version text shows as written, line breaks and all; a Free
        // value on its own line is not "Yes".
        UpgradeCase{"UntrimmedValues",
                    "\n2.0.0 ",
                    "\nYes\n",
                    "Version \n2.0.0  is now available. (You are using version 1.3.0.) " + kPaidWording}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

// A reply in another encoding reads as the same update file: its tags are
// found and its words shown as written.
struct EncodedReplyCase {
    // The Content-Type header to send and the body bytes as they go on the wire.
    const char* name;
    std::string contentType, body;
};
void PrintTo(const EncodedReplyCase& c, std::ostream* os) { *os << c.name; }

// A raw HTTP/1.0 200 reply whose Content-Length is the byte count of the body as encoded, so
// UTF-16 bodies are counted in bytes, not characters.
std::string WithContentType(const std::string& contentType, const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A text of characters below U+0800 (written in UTF-8) in UTF-16 with its mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    // The byte order mark comes first: FE FF for big endian and FF FE for little endian.
    std::string s = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned unit = static_cast<unsigned char>(utf8[i]);
        // A two-byte UTF-8 sequence becomes one code unit. Example: é is C3 A9, and (0x03 << 6) |
        // 0x29 gives 0xE9. Bytes below 0x80 pass through as they are, with a zero high byte. The
        // input must be well-formed, since the lead byte's partner is read without a check.
        if (unit >= 0xc0) unit = (unit & 0x1f) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3f);
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xff);
        s += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return s;
}

class EncodedReplyTest : public UpdateWindowTest, public ::testing::WithParamInterface<EncodedReplyCase> {};

// Whatever the encoding, the explanation must come out as the same UTF-8 text, so the reply is
// decoded before the tags are read.
TEST_P(EncodedReplyTest, OffersTheUpgradeWithItsWords) {
    server.SetReply(HttpServer::Reply::Raw(WithContentType(GetParam().contentType, GetParam().body)));
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
    });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].message, "Version 2.0.0 is now available. (You are using version 1.3.0.) " + kFreeWording);
    EXPECT_EQ(dialogs[0].explanation, "Caf\xc3\xa9 cr\xc3\xa8me");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedReplyTest,
    ::testing::Values(
        EncodedReplyCase{
            "Latin1Declared", "text/xml; charset=ISO-8859-1", UpdateFile("2.0.0", "Yes", "Caf\xe9 cr\xe8me")},
        EncodedReplyCase{"Latin1Undeclared", "text/xml", UpdateFile("2.0.0", "Yes", "Caf\xe9 cr\xe8me")},
        EncodedReplyCase{"Utf8", "text/xml; charset=utf-8", UpdateFile("2.0.0", "Yes", "Caf\xc3\xa9 cr\xc3\xa8me")},
        // UTF-16 by its mark, whatever the header says.
        EncodedReplyCase{"Utf16LittleEndian",
                         "text/xml; charset=ISO-8859-1",
                         Utf16(UpdateFile("2.0.0", "Yes", "Caf\xc3\xa9 cr\xc3\xa8me"), false)},
        EncodedReplyCase{
            "Utf16BigEndian", "text/xml", Utf16(UpdateFile("2.0.0", "Yes", "Caf\xc3\xa9 cr\xc3\xa8me"), true)}),
    [](const ::testing::TestParamInfo<EncodedReplyCase>& info) { return std::string(info.param.name); });

// The parameter picks the byte order: true gives big endian.
class Utf16CurrentTest : public UpdateWindowTest, public ::testing::WithParamInterface<bool> {};

// A UTF-16 reply with the running version still reads as current, so both the version and the
// comparison survive the decoding.
TEST_P(Utf16CurrentTest, ReplyOfTheRunningVersionIsCurrent) {
    server.SetReply(HttpServer::Reply::Ok(Utf16(UpdateFile("1.3.0", "Yes"), GetParam())));
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_FALSE(SelfTest());
    });
    EXPECT_EQ(messages, std::vector<std::string>{kCurrentMessage});
    EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16CurrentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BigEndian" : "LittleEndian");
                         });

// Download (button 0) opens the home page, closes the Update window, and leaves the Self Test
// window open.
TEST_F(UpdateWindowTest, DownloadOpensTheDownloadAddressAndClosesTheUpdateWindow) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile("2.0.0", "Yes")));
    dialogButton = 0;
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_TRUE(SelfTest());
    });
    EXPECT_EQ(hl().Log().urls, std::vector<std::string>{kHome});
}

// Go to Website (button 2) opens the home page but keeps the Update window, with its bar hidden
// and its label back at the waiting text. While that window exists, another press of the Self Test
// button makes no second request and shows no second dialog.
TEST_F(UpdateWindowTest, GoToWebsiteKeepsTheWindowAndStartsNoSecondRequest) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile("2.0.0", "Yes")));
    dialogButton = 2;
    Run([&](Headless& h) {
        StartCheck(h);
        auto update = Update();
        // First wait for the dialog, then settle, so the check below also covers anything that
        // would come late.
        ASSERT_TRUE(h.RunUntil([&] { return !dialogs.empty(); }, 5000));
        Settle(h);
        ASSERT_EQ(Update(), update);
        EXPECT_FALSE(ControlNamed<fw::ProgressBar>(update, "ProgressBar1")->Visible());
        EXPECT_EQ(ControlNamed<fw::Label>(update, "StaticText1")->Text(), "Checking for update...");
        EXPECT_TRUE(SelfTest());

        h.Click(SelfTest(), "PushButton1");
        Settle(h);
        EXPECT_EQ(Update(), update);
    });
    EXPECT_EQ(hl().Log().urls, std::vector<std::string>{kHome});
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(server.RequestCount(), 1);
}

// Once connected, what came is the page, never the error road; an empty one
// closes the Update window alone. Past a header that the client will not
// hold, the body is not read.
struct EmptyPageCase {
    // A scripted reply under which the client is expected to end up with an empty page.
    const char* name;
    HttpServer::Reply reply;
};

class EmptyPageTest : public UpdateWindowTest, public ::testing::WithParamInterface<EmptyPageCase> {};

// An empty page closes the Update window with no message, no dialog and no beep, and the Self Test
// window stays.
TEST_P(EmptyPageTest, ClosesOnlyTheUpdateWindow) {
    server.SetReply(GetParam().reply);
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
        Settle(h);
        EXPECT_TRUE(SelfTest());
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(hl().Log().beeps, 0);
    EXPECT_EQ(server.RequestCount(), 1);
}

// The first header block holds one 300 KB line; the second holds 102400 lines of 102 bytes each
// ("X-Filler: ", 90 f's, CRLF), about 10 MB. Each body is a current-version file, and because no
// current-version message appears, it was not read.
INSTANTIATE_TEST_SUITE_P(
    Replies, EmptyPageTest,
    ::testing::Values(EmptyPageCase{"ClosedAtOnce", HttpServer::Reply::CloseAtOnce()},
                      EmptyPageCase{"HeaderLineOf300KB",
                                    HttpServer::Reply::HugeHeaders(1, 300 * 1024, UpdateFile("1.3.0", "Yes"))},
                      EmptyPageCase{"TenMegabytesOfHeaderLines",
                                    HttpServer::Reply::HugeHeaders(100 * 1024, 90, UpdateFile("1.3.0", "Yes"))}),
    [](const ::testing::TestParamInfo<EmptyPageCase>& info) { return std::string(info.param.name); });

// Bytes with no status line or headers still count as the page, and here they read as the current
// version.
TEST_F(UpdateWindowTest, ReplyWithoutAStatusLineIsReadAsTheUpdateFile) {
    server.SetReply(HttpServer::Reply::Raw(UpdateFile("1.3.0", "Yes")));
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_FALSE(SelfTest());
    });
    EXPECT_EQ(messages, std::vector<std::string>{kCurrentMessage});
    EXPECT_EQ(hl().Log().beeps, 0);
}

// Code 102 here; the beep comes before the message, and the Control Panel gains exactly one focus,
// after the message.
TEST_F(UpdateWindowTest, RefusedConnectionBeepsReportsTheCodeAndClosesBoth) {
    WriteBundle(HttpServer::RefusingPort());
    int focusesBeforeError = -1;
    Run([&](Headless& h) {
        StartCheck(h);
        focusesBeforeError = fw::headless::PeerOf(ControlPanel())->focuses;  // Event_Open gave it the focus
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_FALSE(SelfTest());
        EXPECT_EQ(fw::headless::PeerOf(ControlPanel())->focuses, focusesBeforeError + 1);
    });
    EXPECT_GE(focusesBeforeError, 1);
    EXPECT_EQ(focusesAtMessage, focusesBeforeError);  // the focus goes back after the message
    EXPECT_EQ(beepsAtMessage, 1) << "the beep comes before the message";
    EXPECT_TRUE(windowsOpenAtMessage) << "both windows close only after the message";
    EXPECT_EQ(hl().Log().beeps, 1);
    EXPECT_EQ(messages,
              std::vector<std::string>{"There was a communication error with the website. "
                                       "Please try again later. (Code: 102)"});
}

// A reply that is no update file, and a server that stalls, take the error
// road: the beep, the message with the code (the HTTP status; 600 for a reply
// without a CurrentVersion element; 601 for a version that is not numbers;
// 104 for a request that made no progress for 30 s), both windows closed and
// the Control Panel given the focus.
struct ErrorRoadCase {
    // One error-road reply, with the code the message must end with.
    const char* name;
    HttpServer::Reply reply;
    int32_t code;
    int64_t silenceMs = 0;  // virtual time let pass once the request has arrived
};
void PrintTo(const ErrorRoadCase& c, std::ostream* os) { *os << c.name; }

class ErrorRoadTest : public UpdateWindowTest, public ::testing::WithParamInterface<ErrorRoadCase> {};

// For the silent cases, virtual time runs to one second short of the limit while the Update window
// must stay open with no message; the last second then crosses it. Example: 30000 runs as 29000
// and then 1000.
TEST_P(ErrorRoadTest, BeepsReportsTheCodeAndClosesBoth) {
    server.SetReply(GetParam().reply);
    int focusesBeforeError = -1;
    Run([&](Headless& h) {
        StartCheck(h);
        focusesBeforeError = fw::headless::PeerOf(ControlPanel())->focuses;
        ASSERT_TRUE(RequestArrives(h));
        if (GetParam().silenceMs > 0) {
            h.Advance(GetParam().silenceMs - 1000);
            EXPECT_TRUE(Update()) << "the check ended before the limit";
            EXPECT_TRUE(messages.empty());
            h.Advance(1000);
        }
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_FALSE(SelfTest());
        EXPECT_EQ(fw::headless::PeerOf(ControlPanel())->focuses, focusesBeforeError + 1);
    });
    // The text after << is built only when the expectation fails, so dialogs[0] is read only if a
    // dialog was shown.
    EXPECT_TRUE(dialogs.empty()) << "offered as an upgrade: " << dialogs[0].message;
    EXPECT_EQ(beepsAtMessage, 1);
    EXPECT_TRUE(windowsOpenAtMessage);
    EXPECT_EQ(messages,
              std::vector<std::string>{"There was a communication error with the website. "
                                       "Please try again later. (Code: " +
                                       std::to_string(GetParam().code) + ")"});
}

// An HTML page with no CurrentVersion element, which is expected to give code 600.
const std::string kSignInPage =
    "<!DOCTYPE html>\n<html><head><title>Welcome to the caf\xc3\xa9 Wi-Fi</title></head>\n"
    "<body><form action=\"/login\"><input name=\"room\"><button>Sign in</button></form></body></html>\n";

// An opening tag with no closing tag counts as no element (600), while an element holding an empty
// or non-numeric version gives 601. A head promising 200 bytes that delivers 27 and then holds the
// connection open stalls, just like silence, and gives 104 at 30 s.
INSTANTIATE_TEST_SUITE_P(
    Replies, ErrorRoadTest,
    ::testing::Values(
        ErrorRoadCase{"NotFoundPage", HttpServer::Reply::Ok("<html><body><h1>Not Found</h1></body></html>", 404), 404},
        ErrorRoadCase{"EmptyNotFound", HttpServer::Reply::Ok("", 404), 404},
        // The status counts, whatever the body holds.
        ErrorRoadCase{"ServerErrorWithAnUpdateFile", HttpServer::Reply::Ok(UpdateFile("2.0.0", "Yes"), 500), 500},
        ErrorRoadCase{"SignInPage", HttpServer::Reply::Ok(kSignInPage), 600},
        ErrorRoadCase{"OpeningTagAlone", HttpServer::Reply::Ok("<CurrentVersion>2.0.0"), 600},
        ErrorRoadCase{"EmptyVersion", HttpServer::Reply::Ok(UpdateFile("", "Yes")), 601},
        ErrorRoadCase{"WordForAVersion", HttpServer::Reply::Ok(UpdateFile("latest", "Yes")), 601},
        ErrorRoadCase{"MinorNotANumber", HttpServer::Reply::Ok(UpdateFile("1.x.0", "Yes")), 601},
        ErrorRoadCase{"NoAnswer", HttpServer::Reply::Silent(), 104, 30000},
        ErrorRoadCase{"FewerBytesThanPromised",
                      HttpServer::Reply::ShortOfItsLength(200, "<CurrentVersion>2.0.0</Curr"),
                      104,
                      30000}),
    [](const ::testing::TestParamInfo<ErrorRoadCase>& info) { return std::string(info.param.name); });

// Cancel closes the Update window at once and the client closes its connection. Then 120 s of
// virtual time pass to show the ended request reports nothing.
TEST_F(UpdateWindowTest, CancelDuringTheRequestEndsIt) {
    server.SetReply(HttpServer::Reply::Silent());
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(RequestArrives(h));
        EXPECT_EQ(ControlNamed<fw::PushButton>(Update(), "PushButton1")->Caption(), "Cancel");
        h.Click(Update(), "PushButton1");
        EXPECT_FALSE(Update());
        EXPECT_TRUE(SelfTest());
        EXPECT_TRUE(server.WaitFor([](const HttpServer& s) { return s.ClientCloses() == 1; }, 5000));
        Settle(h);
        h.Advance(120000);  // past every limit of the request that was ended
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(hl().Log().beeps, 0);
}

// The server waits 100 ms before answering, the window is closed before then, and 300 ms of real
// time gives the reply time to arrive; it must show nothing.
TEST_F(UpdateWindowTest, ReplyAfterTheWindowClosedIsDropped) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile("1.3.0", "Yes")).After(100));
    Run([&](Headless& h) {
        StartCheck(h);
        ASSERT_TRUE(RequestArrives(h));
        h.CloseWindow(Update());  // the reply comes after
        h.RunUntil([] { return false; }, 300);
        EXPECT_TRUE(SelfTest());
    });
    EXPECT_TRUE(messages.empty());
}

// A press during a running check keeps the same Update window and sends nothing more to the
// server.
TEST_F(UpdateWindowTest, SecondPressDuringACheckMakesNoSecondRequest) {
    server.SetReply(HttpServer::Reply::Silent());
    Run([&](Headless& h) {
        StartCheck(h);
        auto update = Update();
        ASSERT_TRUE(RequestArrives(h));
        h.Click(SelfTest(), "PushButton1");
        Settle(h);
        EXPECT_EQ(Update(), update);
    });
    EXPECT_EQ(server.RequestCount(), 1);
}

// An automatic check of the current version still sets the label and closes both windows, but
// shows no message box.
TEST_F(UpdateWindowTest, AutomaticCheckShowsNoMessage) {
    server.SetReply(HttpServer::Reply::Ok(UpdateFile("1.3.0", "Yes")));
    Run([&](Headless& h) {
        StartCheck(h);
        auto update = std::dynamic_pointer_cast<quorrel::updateWindow>(Update());
        ASSERT_TRUE(update);
        update->automaticCheck = true;  // before the loop could read the reply
        auto label = ControlNamed<fw::Label>(update, "StaticText1");
        ASSERT_TRUE(UpdateCloses(h));
        EXPECT_EQ(label->Text(), "This version is current.");
        EXPECT_FALSE(SelfTest());
    });
    EXPECT_TRUE(messages.empty());
}

}  // namespace
