// The native input and capture pieces against a real X server: what XTest
// injects is what the input sees, and the captures give back exactly the
// picture on the root window.
// gtest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/native/x11_capture.h"
#include "platform/desktop/native/x11_input.h"
#include "tests/e2e/poll.h"
#include "tests/e2e/rgb_image.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_screen.h"
#include "tests/e2e/xvfb_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
// Every fixture test shares this 640x480 screen: the case tables below use 639 and 479 as the last
// column and row.
constexpr int kWidth = 640, kHeight = 480;

// Turns a capture into an RgbImage so that FirstDifference can compare it with the painted
// pattern.
RgbImage AsRgb(const native::Image& image) { return RgbImage{image.width, image.height, image.Rgb()}; }

// Each test gets its own Xvfb and a connection of its own whose root background is the known
// `picture`; captures and input readers open their own connections to the same server.
class NativeCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorrel-native-e2e-XXXXXX";
        // mkdtemp fills in the X's of `pattern` in place, and Xvfb writes its logs into that
        // folder.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        logs = pattern;
        xvfb = std::make_unique<XvfbServer>(kWidth, kHeight, logs.string());
        display = XOpenDisplay(xvfb->DisplayName().c_str());
        ASSERT_NE(display, nullptr);
        picture = TestPattern(kWidth, kHeight);
        // The pattern is painted before any capture is opened, so the first capture already has it
        // to read.
        PaintRootBackground(display, picture);
    }
    // The connection is closed while its server still runs, and the folder is removed only once
    // the server that writes into it is gone.
    void TearDown() override {
        if (display) XCloseDisplay(display);
        xvfb.reset();
        fs::remove_all(logs);
    }

    fs::path logs;
    std::unique_ptr<XvfbServer> xvfb;
    Display* display = nullptr;
    RgbImage picture;
};

TEST_F(NativeCaptureTest, InputSeesChordButtonAndPointer) {
    // Xvfb has XInput2: asked for, raw events are what the input follows.
    for (const auto source : {native::X11Input::Source::RawEvents, native::X11Input::Source::PointerQueries}) {
        SCOPED_TRACE(source == native::X11Input::Source::RawEvents ? "raw events" : "pointer queries");
        auto query = native::X11Input::Open(xvfb->DisplayName().c_str(), source);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->InputSource(), source);
        XInput inject(display);

        inject.MoveTo(123, 456);
        // Query is read right after each injection without polling, so whatever it returns must
        // already reflect what XTest just sent; Held below gets a poll instead.
        native::PointerState s = query->Query();
        EXPECT_EQ(s.x, 123);
        EXPECT_EQ(s.y, 456);
        // Nothing is down at the start, so a flag stuck on from opening would fail here.
        EXPECT_FALSE(s.alt || s.super || s.button1);

        inject.Press(XK_Alt_L);
        s = query->Query();
        EXPECT_TRUE(s.alt);
        EXPECT_FALSE(s.super);
        inject.Press(XK_Super_L);
        s = query->Query();
        EXPECT_TRUE(s.alt && s.super);
        inject.Release(XK_Super_L);
        inject.Release(XK_Alt_L);
        s = query->Query();
        EXPECT_FALSE(s.alt || s.super);

        inject.ButtonDown();
        EXPECT_TRUE(query->Query().button1);
        inject.ButtonUp();
        EXPECT_FALSE(query->Query().button1);

        // The far top-right corner checks that the last column, 639, comes back unclipped.
        inject.MoveTo(kWidth - 1, 0);
        s = query->Query();
        EXPECT_EQ(s.x, kWidth - 1);
        EXPECT_EQ(s.y, 0);
    }
}

// Held() never waits for the server, so what was just injected shows up
// within a moment rather than at once: poll for it.
::testing::AssertionResult HeldBecomes(native::X11Input& input, bool alt, bool super, bool button1) {
    // `last` keeps the final state read, so a timeout reports what Held last showed next to what
    // was wanted.
    native::HeldState last;
    // Held is read every millisecond for up to two seconds.
    const bool reached = PollUntil(
        [&] {
            last = input.Held();
            return last.alt == alt && last.super == super && last.button1 == button1;
        },
        2s,
        1ms);
    if (reached) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "held alt " << last.alt << " super " << last.super << " button1 "
                                         << last.button1 << ", wanted " << alt << " " << super << " " << button1;
}

TEST_F(NativeCaptureTest, HeldStateFollowsEachKeyOnItsOwn) {
    auto input = native::X11Input::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(input, nullptr);
    // Held is tested here through raw events only, so the test stops if Open fell back to pointer
    // queries.
    ASSERT_EQ(input->InputSource(), native::X11Input::Source::RawEvents);
    XInput inject(display);

    inject.Press(XK_Alt_L);
    EXPECT_TRUE(HeldBecomes(*input, true, false, false));
    inject.Press(XK_Super_L);
    EXPECT_TRUE(HeldBecomes(*input, true, true, false));
    // Alt let go first: Super alone is still down.
    inject.Release(XK_Alt_L);
    EXPECT_TRUE(HeldBecomes(*input, false, true, false));
    inject.ButtonDown();
    EXPECT_TRUE(HeldBecomes(*input, false, true, true));
    inject.Release(XK_Super_L);
    EXPECT_TRUE(HeldBecomes(*input, false, false, true));
    inject.ButtonUp();
    EXPECT_TRUE(HeldBecomes(*input, false, false, false));
}

// Alt and button 1 go down before Open, so Held must take its first state from the server, and
// must then also see their later release.
TEST_F(NativeCaptureTest, WhatIsHeldAtOpenIsReleasedLater) {
    XInput inject(display);
    inject.Press(XK_Alt_L);
    inject.ButtonDown();
    auto input = native::X11Input::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->InputSource(), native::X11Input::Source::RawEvents);
    // Open is followed by Held with no poll, so that first state must already be there once Open
    // returns.
    const native::HeldState atOpen = input->Held();
    EXPECT_TRUE(atOpen.alt);
    EXPECT_TRUE(atOpen.button1);
    EXPECT_FALSE(atOpen.super);
    inject.Release(XK_Alt_L);
    inject.ButtonUp();
    EXPECT_TRUE(HeldBecomes(*input, false, false, false));
}

// The test's own connection takes both grabs, so ordinary key and button events go to it alone;
// Held must still follow every change.
TEST_F(NativeCaptureTest, HeldStateSeenWhileAnotherClientGrabs) {
    auto input = native::X11Input::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(input, nullptr);
    // An open menu in another application holds both grabs.
    const Window root = DefaultRootWindow(display);
    ASSERT_EQ(XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    ASSERT_EQ(
        XGrabPointer(
            display, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
        GrabSuccess);
    XInput inject(display);
    inject.Press(XK_Alt_L);
    inject.Press(XK_Super_L);
    inject.ButtonDown();
    EXPECT_TRUE(HeldBecomes(*input, true, true, true));
    inject.ButtonUp();
    inject.Release(XK_Super_L);
    inject.Release(XK_Alt_L);
    EXPECT_TRUE(HeldBecomes(*input, false, false, false));
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
}

TEST_F(NativeCaptureTest, HeldStateFollowsRemappedModifiersAndButtons) {
    auto input = native::X11Input::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->InputSource(), native::X11Input::Source::RawEvents);
    XInput inject(display);

    // Right Control becomes a second Alt; the buttons swap for a left hand.
    const KeyCode control = XKeysymToKeycode(display, XK_Control_R);
    ASSERT_NE(control, 0);
    XModifierKeymap* map = XGetModifierMapping(display);
    // Right Control leaves the Control row and joins Mod1, the row Alt_L sits in, so Held must
    // report it as alt.
    map = XDeleteModifiermapEntry(map, control, ControlMapIndex);
    map = XInsertModifiermapEntry(map, control, Mod1MapIndex);
    ASSERT_EQ(XSetModifierMapping(display, map), MappingSuccess);
    XFreeModifiermap(map);
    unsigned char buttons[256];
    const int count = XGetPointerMapping(display, buttons, sizeof buttons);
    ASSERT_GE(count, 3);
    // Swapping the first and third map entries makes physical button 1 deliver logical button 3,
    // and physical button 3 deliver logical button 1.
    std::swap(buttons[0], buttons[2]);
    ASSERT_EQ(XSetPointerMapping(display, buttons, count), MappingSuccess);
    // XSync puts both mappings in force on the server before anything is injected.
    XSync(display, False);

    inject.Press(XK_Control_R);
    EXPECT_TRUE(HeldBecomes(*input, true, false, false));
    inject.Press(XK_Alt_L);
    // Letting go of one of two keys held for the same modifier must not clear alt while Alt_L is
    // still down.
    inject.Release(XK_Control_R);
    EXPECT_TRUE(HeldBecomes(*input, true, false, false)) << "Alt_L is still down";
    inject.Release(XK_Alt_L);
    EXPECT_TRUE(HeldBecomes(*input, false, false, false));

    // The physical left button is now button 3; the right one gives button 1.
    inject.ButtonDown();
    // Pressing the physical left button now gives logical button 3, so button1 must stay false.
    EXPECT_FALSE(input->Query().button1);
    inject.ButtonUp();
    XTestFakeButtonEvent(display, 3, True, CurrentTime);
    // XSync sends the fake press to the server before polling starts.
    XSync(display, False);
    EXPECT_TRUE(HeldBecomes(*input, false, false, true));
    XTestFakeButtonEvent(display, 3, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(HeldBecomes(*input, false, false, false));
}

// No monitor is set up here, so the main display must be the whole 640x480 screen.
TEST_F(NativeCaptureTest, DisplayCaptureIsTheWholeScreen) {
    auto capture = native::X11Capture::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(capture, nullptr);
    const native::MonitorRect main = capture->MainDisplay();
    EXPECT_EQ(main.x, 0);
    EXPECT_EQ(main.y, 0);
    EXPECT_EQ(main.width, kWidth);
    EXPECT_EQ(main.height, kHeight);
    const RgbImage shot = AsRgb(capture->CaptureDisplay(0));
    EXPECT_EQ(FirstDifference(shot, picture), std::nullopt);
    // An index with no display behind it gives an empty image rather than a failure.
    EXPECT_EQ(capture->CaptureDisplay(1).width, 0);
}

TEST_F(NativeCaptureTest, AreasAreClippedToTheScreen) {
    auto capture = native::X11Capture::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(capture, nullptr);
    struct Case {
        const char* what;
        // `x`, `y`, `w` and `h` are the area asked for.
        int x, y, w, h;      // asked for
        // `cx`, `cy`, `cw` and `ch` are the part of it that lies on the screen.
        int cx, cy, cw, ch;  // what stays on the screen (cw 0: nothing)
    };
    // In an order that grows and shrinks the shared buffer between calls.
    const Case cases[] = {
        {"inside", 10, 20, 100, 50, 10, 20, 100, 50},
        {"one pixel", 639, 479, 1, 1, 639, 479, 1, 1},
        {"whole screen and more", -5, -5, 700, 500, 0, 0, kWidth, kHeight},
        {"past the right and bottom edges", kWidth - 30, kHeight - 20, 100, 100, kWidth - 30, kHeight - 20, 30, 20},
        {"before the left and top edges", -10, -5, 40, 30, 0, 0, 30, 25},
        {"odd size", 3, 7, 333, 101, 3, 7, 333, 101},
        {"right of the screen", kWidth, 0, 10, 10, 0, 0, 0, 0},
        {"above and left of it", -50, -50, 20, 20, 0, 0, 0, 0},
        {"zero width", 10, 10, 0, 10, 0, 0, 0, 0},
        {"negative height", 10, 10, 10, -10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clipping keeps only the overlap with the screen: "before the left and top edges" asks
        // for x -10..30 and y -5..25 and gets x 0..30 and y 0..25, so a 30x25 crop at 0,0.
        const RgbImage shot = AsRgb(capture->CaptureArea(c.x, c.y, c.w, c.h));
        // An area that misses the screen, or has no positive size, must give an image with zero
        // width and height and no pixels at all.
        if (c.cw == 0) {
            EXPECT_EQ(shot.width, 0);
            EXPECT_EQ(shot.height, 0);
            EXPECT_TRUE(shot.pixels.empty());
            continue;
        }
        EXPECT_EQ(FirstDifference(shot, picture.Crop(c.cx, c.cy, c.cw, c.ch)), std::nullopt);
    }
}

// The main display must be the RandR monitor marked primary, even though it does not start at the
// origin.
TEST_F(NativeCaptureTest, MainDisplayIsThePrimaryMonitor) {
    // A second, primary monitor inside the screen, as a dual-head desktop
    // with the smaller head marked primary presents itself.
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, 0);
    // A monitor needs a name atom; mwidth and mheight are its physical size in millimetres.
    monitor->name = XInternAtom(display, "QUORREL-TEST", False);
    monitor->primary = True;
    monitor->x = 100;
    monitor->y = 50;
    monitor->width = 320;
    monitor->height = 240;
    monitor->mwidth = 80;
    monitor->mheight = 60;
    XRRSetMonitor(display, DefaultRootWindow(display), monitor);
    XSync(display, False);
    // The monitor has already been sent and synced, so the local copy can be freed.
    XRRFreeMonitors(monitor);

    // The capture is opened after the monitor exists, so it finds it when it looks for monitors.
    auto capture = native::X11Capture::Open(xvfb->DisplayName().c_str());
    ASSERT_NE(capture, nullptr);
    const native::MonitorRect main = capture->MainDisplay();
    EXPECT_EQ(main.x, 100);
    EXPECT_EQ(main.y, 50);
    EXPECT_EQ(main.width, 320);
    EXPECT_EQ(main.height, 240);
    // CaptureDisplay(0) must give exactly the primary monitor's rectangle cut out of the root.
    EXPECT_EQ(FirstDifference(AsRgb(capture->CaptureDisplay(0)), picture.Crop(100, 50, 320, 240)), std::nullopt);
}

// A picture reads the screen's rows where the capture put them: one still
// held keeps its pixels while later captures, larger ones included, take
// the screen as it is now; once let go, its memory serves again.
TEST(NativeCapturePictures, AHeldPictureKeepsItsPixelsThroughLaterCaptures) {
    char pattern[] = "/tmp/quorrel-native-held-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path logs = pattern;
    // The same checks run with the MIT-SHM extension and without it; SharedMemoryArguments chooses
    // the server options for each.
    for (const bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "plain requests");
        XvfbServer xvfb(kWidth, kHeight, logs.string(), 24, SharedMemoryArguments(shm));
        Display* display = XOpenDisplay(xvfb.DisplayName().c_str());
        ASSERT_NE(display, nullptr);
        const RgbImage before = TestPattern(kWidth, kHeight);
        RgbImage after = before;
        // Each pixel is XORed with a nonzero constant, so every pixel of `after` differs from
        // `before`.
        for (uint32_t& p : after.pixels) p ^= 0x5A3C96;
        PaintRootBackground(display, before);
        auto capture = native::X11Capture::Open(xvfb.DisplayName().c_str());
        ASSERT_NE(capture, nullptr);

        // `small` and `whole` are both still held when the screen is repainted and `later` is
        // taken, and each must keep its own pixels.
        const native::Image small = capture->CaptureArea(5, 7, 50, 40);
        const native::Image whole = capture->CaptureDisplay(0);  // larger than what `small` holds
        PaintRootBackground(display, after);
        const native::Image later = capture->CaptureDisplay(0);
        EXPECT_EQ(FirstDifference(AsRgb(small), before.Crop(5, 7, 50, 40)), std::nullopt);
        EXPECT_EQ(FirstDifference(AsRgb(whole), before), std::nullopt);
        EXPECT_EQ(FirstDifference(AsRgb(later), after), std::nullopt);
        // The screen goes back to `before` and is captured three more times while `later` is held:
        // the new captures must show `before`, and `later` must still show `after`.
        PaintRootBackground(display, before);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(FirstDifference(AsRgb(capture->CaptureDisplay(0)), before), std::nullopt);
        EXPECT_EQ(FirstDifference(AsRgb(later), after), std::nullopt);
        // The capture object is destroyed while `whole` is still in scope.
        capture.reset();
        // The connection stays for the pictures that still hold its memory.
        EXPECT_EQ(FirstDifference(AsRgb(whole), before), std::nullopt);
        // The test's own painting connection is closed on each pass, before the server of that
        // pass goes away.
        XCloseDisplay(display);
    }
    fs::remove_all(logs);
}

TEST(NativeCaptureWithoutDisplay, OpenGivesNothing) {
    // No server listens on display :9999, so both Open calls must return null rather than end the
    // process.
    EXPECT_EQ(native::X11Capture::Open(":9999"), nullptr);
    EXPECT_EQ(native::X11Input::Open(":9999"), nullptr);
}

}  // namespace
}  // namespace e2e
