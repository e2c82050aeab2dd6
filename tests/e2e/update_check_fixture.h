// The road to an update check: the program runs 1.3.0 against an update
// server of the test's own on loopback, named in the bundle metadata, and
// "Check Now" and "Check for Updates" are pressed.
#pragma once
#include <X11/keysym.h>

#include <algorithm>
#include <map>

#include "tests/e2e/xvfb_fixture.h"
#include "tests/support/http_server.h"

// After the fixture: Xlib's macros would clash with the test framework's names.
#include "tests/e2e/x_clipboard.h"

namespace e2e {

class UpdateCheck : public XvfbFixture {
public:
    using ServerReply = quorrel::test::HttpServer::Reply;

protected:
    const std::string home = "http://home.quorrel.test/";

    static std::string UpdateFile(const std::string& version) {
        return "<CurrentVersion>" + version +
               "</CurrentVersion><Description>Faster captures.</Description><Free>Yes</Free>";
    }
    static std::string CommunicationError(int code) {
        return "There was a communication error with the website. Please try again later. (Code: " +
               std::to_string(code) + ")";
    }

    // Offers `version` with a short description.
    void StartCheck(const std::string& version) { StartCheckWithBody(UpdateFile(version)); }

    // Serves `body` as the update file and starts the check.
    void StartCheckWithBody(const std::string& body) { StartCheckWithReply(ServerReply::Ok(body)); }

    // Serves `reply` and starts the check; `bundleKeys` add to (or replace)
    // the bundle's keys.
    void StartCheckWithReply(const ServerReply& reply, const std::map<std::string, std::string>& bundleKeys = {}) {
        server.SetReply(reply);
        std::map<std::string, std::string> keys = {{"UpdateHost", "127.0.0.1"},
                                                   {"UpdatePort", std::to_string(server.Port())},
                                                   {"HomePage", home},
                                                   {"MajorVersion", "1"},
                                                   {"MinorVersion", "3"},
                                                   {"BugVersion", "0"},
                                                   {"ShortVersion", "1.3.0"}};
        for (const auto& [key, value] : bundleKeys) keys[key] = value;
        sandbox->InstallWithBundle(keys);
        StartProgram();
        ASSERT_TRUE(panel);
        auto menu = OpenPanelMenu(15);
        ASSERT_TRUE(menu);
        // Right twice: each opens the next menu's popup, the last "Check for
        // Update" with its first item active.
        for (int step = 0; step < 2; ++step) {
            const auto known = x->Mapped();
            input->Tap({XK_Right});
            menu = x->WaitForNew(known, /*popup=*/true, 5s);
            ASSERT_TRUE(menu) << "no next menu opened";
        }
        input->Tap({XK_Return});  // "Check Now"
        selfTest = x->WaitForTitle("Self Test");
        ASSERT_TRUE(selfTest) << "no Self Test window appeared";
        firstPress = std::chrono::steady_clock::now();
        // "Check for Updates", pressed again until the request comes: a click
        // before the window manager has placed the window lands beside it,
        // and once the check runs its modal Update window takes no second.
        ASSERT_TRUE(PollUntil(
            [&] {
                if (server.RequestCount() > 0) return true;
                if (auto g = x->Geometry(selfTest->id)) input->ClickAt(g->x + 28 + 78, g->y + 61 + 10);
                return false;
            },
            10s,
            250ms))
            << "no request reached the update server";
        EXPECT_EQ(server.Requests()[0].rfind("GET /Updates/quorrel.xml HTTP/1.0\r\n", 0), 0u) << server.Requests()[0];
    }

    // The first titled window that is neither of the check's own two (a
    // window manager's frames have no title).
    std::optional<TopLevel> WaitForMessage(std::chrono::milliseconds timeout = 10s) {
        std::optional<TopLevel> found;
        PollUntil(
            [&] {
                for (const auto& w : x->Mapped())
                    if (!w.overrideRedirect && !w.title.empty() && w.id != panel->id && w.id != selfTest->id &&
                        w.title != "Update") {
                        found = w;
                        return true;
                    }
                return false;
            },
            timeout);
        return found;
    }

    // Return on a message box of the check's end: it closes, both of the
    // check's windows have closed, and the check made one request.
    void DismissAndExpectBothWindowsClosed(const TopLevel& message) {
        PressReturnIn(message);
        EXPECT_TRUE(x->WaitUntilGone(message.id));
        EXPECT_TRUE(x->WaitUntilGone(selfTest->id)) << "the Self Test window stayed open";
        EXPECT_TRUE(PollUntil([&] { return !x->FindByTitle("Update"); }, 5s)) << "the Update window stayed open";
        EXPECT_TRUE(x->IsMapped(panel->id));
        EXPECT_EQ(server.RequestCount(), 1);
    }

    // Gives `id` the keyboard focus and waits until the server reports it
    // there (on the window or one inside it).
    bool FocusAndWait(::Window id) {
        x->Focus(id);
        return PollUntil(
            [&] {
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(x->display(), &focus, &revert);
                for (::Window w = focus; w != 0 && w != PointerRoot && w != x->root();) {
                    if (w == id) return true;
                    ::Window root = 0, parent = 0, *children = nullptr;
                    unsigned int n = 0;
                    if (!XQueryTree(x->display(), w, &root, &parent, &children, &n)) return false;
                    if (children) XFree(children);
                    w = parent;
                }
                return false;
            },
            5s);
    }

    // Waits until the window's part of the screen is drawn: neither the root
    // window's pattern still showing through nor one flat colour.
    bool WaitForPainted(const TopLevel& window) {
        return PollUntil(
            [&] {
                auto g = x->Geometry(window.id);
                if (!g) return false;
                const RgbImage shown = ReadScreen(x->display(), *g);
                if (shown.pixels.empty()) return false;
                if (std::all_of(
                        shown.pixels.begin(), shown.pixels.end(), [&](uint32_t p) { return p == shown.pixels[0]; }))
                    return false;
                const RgbImage under = pattern.Crop(std::max(0, g->x), std::max(0, g->y), shown.width, shown.height);
                return CountDifferent(shown, under) > shown.pixels.size() / 2;
            },
            10s,
            50ms);
    }

    // The text of a message box or dialog, copied as a user copies it.
    std::optional<std::string> CopiedText(const TopLevel& window) {
        if (!FocusAndWait(window.id)) return std::nullopt;
        input->Tap({XK_Control_L, XK_c});
        std::optional<std::string> copied;
        PollUntil([&] { return (copied = ReadClipboard(x->display(), 1s)).has_value(); }, 5s, 100ms);
        return copied;
    }

    quorrel::test::HttpServer server;
    std::optional<TopLevel> selfTest;
    // Just before the first press of "Check for Updates": no earlier than the request's start.
    std::chrono::steady_clock::time_point firstPress;
};

}  // namespace e2e
