// One copy per user and display: a second start shows the running copy's
// Control Panel (restored and in front) and exits with 0, touching nothing;
// the running copy goes on as one; a killed copy leaves nothing that stops
// the next start; another display runs a copy of its own.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "tests/e2e/screenshot_name.h"
#include "tests/e2e/xvfb_fixture.h"

// After the test framework's headers, which Xlib's macros would break.
#include <X11/Xutil.h>

namespace e2e {
namespace {

constexpr uint32_t kWhite = 0xffffff, kCoverColour = 0x2080c0;

// Every file and folder under a folder, with what a write would change.
using Snapshot = std::set<std::tuple<std::string, uintmax_t, fs::file_time_type>>;
Snapshot TakeSnapshot(const fs::path& folder) {
    Snapshot files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const bool regular = e.is_regular_file();
        files.emplace(e.path().string(), regular ? e.file_size() : 0, e.last_write_time());
    }
    return files;
}

// Another application's window, in front of everything where it opens.
class Cover {
public:
    Cover(Display* display, const Rect& area) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height,
                                      0, 0, kCoverColour);
        XClassHint hint{const_cast<char*>("cover"), const_cast<char*>("Cover")};
        XSetClassHint(display, window_, &hint);
        XStoreName(display, window_, "Cover");
        // Where it asks to stand, over the Control Panel.
        XSizeHints size{};
        size.flags = USPosition | USSize;
        size.x = area.x, size.y = area.y, size.width = area.width, size.height = area.height;
        XSetWMNormalHints(display, window_, &size);
        XMapRaised(display, window_);
        XFlush(display);
    }
    ~Cover() {
        XDestroyWindow(display_, window_);
        XFlush(display_);
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    ::Window id() const { return window_; }

private:
    Display* display_;
    ::Window window_;
};

class SingleCopy : public XvfbFixture {
protected:
    // Starts the program again and collects its status.
    std::optional<int> StartAgain(const std::string& displayName, const std::string& outputName = "second") {
        auto second = sandbox->Start(displayName, outputName);
        return second->WaitForExit(30s);
    }
    std::string OutputOf(const std::string& outputName) const {
        return ReadFile((sandbox->Root() / (outputName + ".err")).string());
    }
    size_t PanelsShown() {
        const auto windows = x->Mapped();
        return std::count_if(windows.begin(), windows.end(),
                             [](const TopLevel& t) { return t.title == kControlPanelTitle; });
    }
    // Waits for a Control Panel of the given process: the server may give a
    // new panel the id of a killed copy's, the process tells them apart.
    bool WaitForPanelOf(const ChildProcess& process) {
        const std::vector<unsigned long> pid{static_cast<unsigned long>(process.Pid())};
        return PollUntil([&] {
            const auto windows = x->Mapped();
            return std::any_of(windows.begin(), windows.end(), [&](const TopLevel& t) {
                return t.title == kControlPanelTitle && x->Cardinals(t.id, "_NET_WM_PID", 1) == pid;
            });
        });
    }
    // Stacking order, bottom first, of the windows on the screen.
    int StackIndex(::Window id) {
        const auto windows = x->Mapped();
        auto it = std::find_if(windows.begin(), windows.end(), [&](const TopLevel& t) { return t.id == id; });
        return it == windows.end() ? -1 : static_cast<int>(it - windows.begin());
    }
};

struct SecondStartCase {
    const char* name;
    const char* displayForm;  // the display under a name users and launchers give it: N its number
    WindowManager::Kind windowManager;
};

void PrintTo(const SecondStartCase& c, std::ostream* os) { *os << c.name; }

class SecondStart : public SingleCopy, public ::testing::WithParamInterface<SecondStartCase> {
protected:
    void SetUp() override {
        windowManagerKind = GetParam().windowManager;
        SingleCopy::SetUp();
    }
    std::string DisplayForm() const {
        std::string form = GetParam().displayForm;
        form.replace(form.find('N'), 1, xvfb->DisplayName().substr(1));
        return form;
    }
};

TEST_P(SecondStart, ShowsTheRunningPanelRestoredInFrontAndExitsWithZero) {
    StartProgram();
    ASSERT_TRUE(panel);
    const auto frame = x->Frame(panel->id);
    ASSERT_TRUE(frame);
    Cover cover(x->display(), Rect{frame->x - 20, frame->y - 20, frame->width + 40, frame->height + 40});
    ASSERT_TRUE(x->WaitForTitle("Cover"));
    x->Iconify(panel->id);
    ASSERT_TRUE(PollUntil([&] { return x->WmState(panel->id) == 3 && !x->IsMapped(panel->id); }))
        << "the Control Panel was not minimised";
    const Snapshot home = TakeSnapshot(sandbox->Home());

    EXPECT_EQ(StartAgain(DisplayForm()), 0) << OutputOf("second");
    EXPECT_EQ(OutputOf("second"), "");
    EXPECT_EQ(TakeSnapshot(sandbox->Home()), home) << "the second start changed the user's files";

    // The running panel, restored, in front of the other window, with the keys.
    EXPECT_TRUE(PollUntil([&] {
        return x->WmState(panel->id) == 1 && x->IsMapped(panel->id) && x->FocusedWindow() == panel->id &&
               StackIndex(panel->id) > StackIndex(cover.id());
    })) << "state " << x->WmState(panel->id).value_or(-1) << ", focus " << x->FocusedWindow() << ", stacked "
        << StackIndex(panel->id) << " against " << StackIndex(cover.id());
    WindowManager::CaughtUp(x->display());
    // As the user sees it: the panel's own white corner indicators where the
    // other window stood.
    EXPECT_TRUE(PollUntil([&] { return PanelPixel(215, 101) == kWhite && PanelPixel(234, 111) == kWhite; }));
    WritePng(ReadScreen(x->display()), (sandbox->Root() / "restored.png").string());
    EXPECT_EQ(PanelsShown(), 1u);
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(CloseProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStart,
                         ::testing::Values(SecondStartCase{"Openbox", ":N", WindowManager::Kind::Openbox},
                                           SecondStartCase{"ScreenNumber", ":N.0", WindowManager::Kind::Openbox},
                                           SecondStartCase{"UnixSocket", "unix:N", WindowManager::Kind::Openbox},
                                           SecondStartCase{"Xfwm4", ":N", WindowManager::Kind::Xfwm4}),
                         [](const ::testing::TestParamInfo<SecondStartCase>& info) { return info.param.name; });

TEST_F(SingleCopy, AnOpenMessageStaysInFrontOfThePanelItBlocksWithTheKeys) {
    StartProgram();
    ASSERT_TRUE(panel);
    auto known = x->Mapped();
    ClickInPanel(46 + 8, 96 + 10);  // "Set Screenshot Area": a message opens
    auto message = WaitForNewWindow(known);
    ASSERT_TRUE(message) << "no area message appeared";
    Cover cover(x->display(), Rect{0, 0, kScreenWidth, kScreenHeight});
    ASSERT_TRUE(PollUntil([&] { return StackIndex(cover.id()) > StackIndex(message->id); }));

    EXPECT_EQ(StartAgain(xvfb->DisplayName()), 0) << OutputOf("second");
    EXPECT_TRUE(PollUntil([&] {
        return StackIndex(panel->id) > StackIndex(cover.id()) && StackIndex(message->id) > StackIndex(panel->id) &&
               x->FocusedWindow() == message->id;
    })) << "focus " << x->FocusedWindow() << ", stacked: panel " << StackIndex(panel->id) << ", message "
        << StackIndex(message->id) << ", other " << StackIndex(cover.id());
    WritePng(ReadScreen(x->display()), (sandbox->Root() / "message-in-front.png").string());
}

TEST_F(SingleCopy, AChordAfterASecondStartGivesOnePicture) {
    StartProgram();
    ASSERT_TRUE(panel);
    ASSERT_EQ(StartAgain(xvfb->DisplayName()), 0) << OutputOf("second");
    ASSERT_TRUE(HoldChordUntil([&] { return !ScreenshotFiles().empty(); })) << "no screenshot after the chord";
    ASSERT_EQ(CloseProgram(), 0);  // every write ends before the exit
    std::set<std::time_t> moments;
    for (const auto& file : ScreenshotFiles()) {
        SCOPED_TRACE(file.filename().string());
        const auto moment = CaptureMomentOf(file.filename().string());
        ASSERT_TRUE(moment) << "not a capture-moment name: a second picture of one moment";
        EXPECT_TRUE(moments.insert(*moment).second);
    }
    EXPECT_FALSE(moments.empty());
}

TEST_F(SingleCopy, TheRunningCopysChoicesStandAfterASecondStart) {
    StartProgram();
    ASSERT_TRUE(panel);
    ClickInPanel(96, 64 + 18);  // the lower arrow: 300 s -> 240 s
    ASSERT_EQ(StartAgain(xvfb->DisplayName()), 0) << OutputOf("second");
    ASSERT_EQ(CloseProgram(), 0);
    EXPECT_EQ(ReadFile(sandbox->PreferencesFile().string()), "#Window1Position 150,150\n#MyPeriod 240\n#Sound True\n");
}

TEST_F(SingleCopy, AKilledCopyLeavesTheDisplayToTheNextStart) {
    StartProgram();
    ASSERT_TRUE(panel);
    ASSERT_EQ(kill(program->Pid(), SIGKILL), 0);
    ASSERT_EQ(program->WaitForExit(10s), 128 + SIGKILL);
    // At once: the server may not have seen the end of the killed copy yet.
    program = sandbox->Start(xvfb->DisplayName(), "next");
    ASSERT_TRUE(WaitForPanelOf(*program)) << "the next start showed no Control Panel: " << OutputOf("next");
    EXPECT_TRUE(program->Running());
    // The next start is the running copy now.
    EXPECT_EQ(StartAgain(xvfb->DisplayName(), "third"), 0) << OutputOf("third");
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(PanelsShown(), 1u);
}

TEST_F(SingleCopy, ACopyThatEndsWhileAskedLeavesTheDisplayToTheAskingStart) {
    StartProgram();
    ASSERT_TRUE(panel);
    // Stopped, it cannot answer: the start waits for it, watching for its
    // end on the window that holds the display.
    ASSERT_EQ(kill(program->Pid(), SIGSTOP), 0);
    const std::string selection = "_QUORREL_RUNNING_U" + std::to_string(getuid());
    const ::Window holder = XGetSelectionOwner(x->display(), XInternAtom(x->display(), selection.c_str(), False));
    ASSERT_NE(holder, 0u) << "no window holds the display";
    auto next = sandbox->Start(xvfb->DisplayName(), "next");
    ASSERT_TRUE(PollUntil([&] {
        XWindowAttributes a;
        return XGetWindowAttributes(x->display(), holder, &a) && (a.all_event_masks & StructureNotifyMask);
    })) << "the start did not wait for the running copy: " << OutputOf("next");
    ASSERT_EQ(kill(program->Pid(), SIGKILL), 0);
    ASSERT_EQ(program->WaitForExit(10s), 128 + SIGKILL);
    EXPECT_TRUE(WaitForPanelOf(*next)) << "the waiting start did not become the running copy: " << OutputOf("next");
    EXPECT_TRUE(next->Running());
}

TEST_F(SingleCopy, ARunningCopyThatNeverAnswersIsReportedAndTheStartEndsWithOne) {
    StartProgram();
    ASSERT_TRUE(panel);
    ASSERT_EQ(kill(program->Pid(), SIGSTOP), 0);
    const Snapshot home = TakeSnapshot(sandbox->Home());
    EXPECT_EQ(StartAgain(xvfb->DisplayName()), 1);
    EXPECT_EQ(OutputOf("second"), "quorrel: Quorrel is already running on this display, but it does not answer\n");
    EXPECT_EQ(TakeSnapshot(sandbox->Home()), home);
    ASSERT_EQ(kill(program->Pid(), SIGCONT), 0);
    EXPECT_EQ(CloseProgram(), 0);
    EXPECT_EQ(PanelsShown(), 0u);
}

TEST_F(SingleCopy, TwoStartsAtOnceLeaveExactlyOneCopy) {
    auto first = sandbox->Start(xvfb->DisplayName(), "first");
    auto second = sandbox->Start(xvfb->DisplayName(), "second");
    ASSERT_TRUE(PollUntil([&] { return !first->Running() || !second->Running(); }, 30s)) << "both kept running";
    auto& left = first->Running() ? second : first;
    auto& running = first->Running() ? first : second;
    EXPECT_EQ(left->WaitForExit(1s), 0);
    ASSERT_TRUE(x->WaitForTitle(kControlPanelTitle));
    EXPECT_TRUE(running->Running());
    EXPECT_EQ(PanelsShown(), 1u);
}

TEST_F(SingleCopy, AnotherDisplayRunsACopyOfItsOwn) {
    StartProgram();
    ASSERT_TRUE(panel);
    fs::create_directories(sandbox->Root() / "other");
    XvfbServer otherServer(kScreenWidth, kScreenHeight, (sandbox->Root() / "other").string());
    XWindows other(otherServer.DisplayName());
    auto otherCopy = sandbox->Start(otherServer.DisplayName(), "other");
    auto otherPanel = other.WaitForTitle(kControlPanelTitle);
    ASSERT_TRUE(otherPanel) << "no Control Panel on the other display: " << OutputOf("other");
    EXPECT_TRUE(program->Running());
    other.SendDeleteWindow(otherPanel->id);
    EXPECT_EQ(otherCopy->WaitForExit(10s), 0);
    EXPECT_TRUE(program->Running());
}

TEST_F(SingleCopy, AnotherUserRunsACopyOfItsOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "starting the program as another user needs root";
    StartProgram();
    ASSERT_TRUE(panel);
    // The other user cannot enter this user's home: the program runs on its
    // defaults there.
    sandbox->SetLauncher({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    auto otherUser = sandbox->Start(xvfb->DisplayName(), "other-user");
    EXPECT_TRUE(WaitForPanelOf(*otherUser)) << "no Control Panel of the other user: " << OutputOf("other-user");
    EXPECT_EQ(PanelsShown(), 2u);
    EXPECT_TRUE(program->Running());
}

}  // namespace
}  // namespace e2e
