// Start-up and shut-down of the whole program on the headless backend.
#include "program_fixture.h"

#include "app/app.h"
#include "app/menu_bars.h"
#include "app/startup.h"
#include "capture/picture_file_name.h"
#include "capture/take_picture.h"
#include "capture/window1.h"
#include "settings/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace quorrel::test {
namespace {

using fw::headless::Headless;

// Drives the whole program through Run on the headless backend and checks windows, menu items,
// globals, the preferences file and the folders before, during and after each run. Panel casts the
// fixture's ControlPanel to Window1 so a test can reach its controls; it yields null when no panel
// is open. A second Run in the same test follows NewBackend, so it starts like a fresh launch over
// the files the first run left. The tests cover first-run defaults, the preferences round trip,
// cleanup of the writer's leftover temporaries, the single Control Panel, a repeated start,
// release of globals at shut-down, and exceptions ending in status 1.
class StartupTest : public ProgramFixture {
protected:
    std::shared_ptr<Window1> Panel() { return std::dynamic_pointer_cast<Window1>(ControlPanel()); }
};

TEST_F(StartupTest, FirstRunCreatesTheFolderOpensThePanelAndWritesThePreferencesOnClose) {
    int status = Run([&](Headless& h) {
        EXPECT_TRUE(fs::is_directory(ScreenshotsDir()));
        EXPECT_TRUE(SoundUseShutterClickItem()->Checked());
        EXPECT_FALSE(SoundStayQuietItem()->Checked());

        auto panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Title(), "Quorrel Control Panel");
        EXPECT_EQ(panel->Width(), 288);
        EXPECT_EQ(panel->Height(), 137);
        EXPECT_EQ(panel->Top(), 150);
        EXPECT_EQ(panel->Left(), 150);
        // Written as a negated equality so that an absent property, or any value other than true,
        // passes.
        EXPECT_FALSE(panel->GetProperty("Resizeable") == fw::PropertyValue(true));
        EXPECT_TRUE(panel->GetProperty("MinimizeButton") == fw::PropertyValue(true));
        EXPECT_TRUE(panel->GetProperty("MaximizeButton") == fw::PropertyValue(false));
        // The default period of 300 seconds shows as 5 with Minute(s); a period of 45 shows as 45
        // with Second(s), as the next test checks.
        EXPECT_EQ(panel->StaticText3()->Text(), "5");
        EXPECT_EQ(panel->StaticText2()->Text(), "Minute(s)");
        EXPECT_EQ(panel->Timer1()->Mode(), 2);
        EXPECT_EQ(panel->Timer1()->Period(), 10);
        for (auto timer : {panel->Timer2(), panel->Timer3(), panel->Timer4()}) {
            EXPECT_EQ(timer->Mode(), 0);
            EXPECT_EQ(timer->Period(), 1000);
        }
        EXPECT_FALSE(panel->Checkbox1()->Value());
        EXPECT_FALSE(panel->CheckBox2()->Value());
        EXPECT_EQ(panel->TopPoint()->FillColor(), fw::RuntimeRGBA(255, 255, 255, 0));
        EXPECT_EQ(panel->BottomPoint()->FillColor(), fw::RuntimeRGBA(255, 255, 255, 0));
        EXPECT_EQ(panel->MenuBar(), AppInstance()->MenuBar());
        EXPECT_TRUE(h.Log().messageBoxes.empty());

        // Negative coordinates must survive the round trip through the preferences file.
        h.MoveWindow(panel, -20, 333);
        h.CloseWindow(panel);
        EXPECT_TRUE(h.Quitting());
    });
    EXPECT_EQ(status, 0);
    // The position is written top first, then left: the next run reads -20 back as Window1Top and
    // 333 as Window1Left.
    EXPECT_EQ(ReadPrefs(), "#Window1Position -20,333\n#MyPeriod 300\n#Sound True\n");

    // The next start reads the same values back.
    NewBackend();
    Run([&](Headless& h) {
        EXPECT_EQ(Window1Top, -20);
        EXPECT_EQ(Window1Left, 333);
        EXPECT_EQ(MyPeriod, 300);
        EXPECT_TRUE(SoundOn);
        EXPECT_EQ(Panel()->Top(), -20);
        EXPECT_EQ(Panel()->Left(), 333);
        h.CloseWindow(Panel());
    });
    // Closing without a change rewrites the same three lines.
    EXPECT_EQ(ReadPrefs(), "#Window1Position -20,333\n#MyPeriod 300\n#Sound True\n");
}

TEST_F(StartupTest, SoundOffInThePreferencesChecksStayQuiet) {
    WritePrefs("#Window1Position 10,20\n#MyPeriod 45\n#Sound False\n");
    Run([&](Headless&) {
        EXPECT_FALSE(SoundUseShutterClickItem()->Checked());
        EXPECT_TRUE(SoundStayQuietItem()->Checked());
        EXPECT_EQ(Panel()->StaticText3()->Text(), "45");
        EXPECT_EQ(Panel()->StaticText2()->Text(), "Second(s)");
    });
}

TEST_F(StartupTest, AnExistingFolderOrFileNamedLikeTheScreenshotsFolderIsLeftAlone) {
    fs::create_directories(ScreenshotsDir());
    WriteFile(ScreenshotsDir() / "keep.png", "x");
    Run([&](Headless& h) { EXPECT_TRUE(h.Log().messageBoxes.empty()); });
    EXPECT_EQ(ListScreenshots(), std::vector<std::string>{"keep.png"});

    fs::remove_all(ScreenshotsDir());
    // A regular file where the folder should be: the start neither replaces it nor shows a message
    // about it.
    WriteFile(ScreenshotsDir(), "a file");
    NewBackend();
    Run([&](Headless& h) { EXPECT_TRUE(h.Log().messageBoxes.empty()); });
    EXPECT_TRUE(fs::is_regular_file(ScreenshotsDir()));
    EXPECT_EQ(ReadFile(ScreenshotsDir()), "a file");
}

// A temporary name as the writer makes it: the target's name, the writer's
// mark, then its process id, a count and a random part in hex.
std::string OurTemporary(const std::string& target, unsigned count) {
    // Three fixed-width fields of eight hex digits each, 24 digits in all, fit the buffer with its
    // terminator. With count 1 and target x.png the name is
    // .x.png.writing-000010920000000100000002.
    char hex[32];
    std::snprintf(hex, sizeof hex, "%08x%08x%08x", 4242u, count, 2u);
    return "." + target + ".writing-" + hex;
}

TEST_F(StartupTest, AStartRemovesOnlyTheWritersOwnLeftoversAndOnlyInTheTwoFoldersItWrites) {
    fs::create_directories(ScreenshotsDir());
    // Backdating the planted files shows that age does not protect a kept file; the fresh one at
    // 474 shows that youth does not protect a leftover.
    const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    auto plant = [&](const fs::path& path) {
        WriteFile(path, "partial");
        fs::last_write_time(path, twoMinutesAgo);
    };
    // Left by killed writes, held by no one: they go, whatever their age.
    const std::vector<fs::path> gone = {ScreenshotsDir() / OurTemporary("2026 01 02   03 04 05.png", 1),
                                        ScreenshotsDir() / OurTemporary("x.png", 2),
                                        PrefsDir() / OurTemporary("quorrel.txt", 3)};
    for (const auto& path : gone) plant(path);
    WriteFile(ScreenshotsDir() / OurTemporary("2026 01 02   03 04 06.png", 4), "fresh");
    // Held: a running copy is writing it (here the test holds its lock).
    const fs::path live = ScreenshotsDir() / OurTemporary("2026 01 02   03 04 09.png", 5);
    plant(live);
    // An exclusive flock on an open descriptor stands for a running copy still writing. The start
    // must skip this file even though its name has the writer's form.
    const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The user's own files, however old and however like a temporary name;
    // and the writer's form in a folder the program does not write.
    std::vector<fs::path> kept = {live};
    // Near misses of the writer's form: no writing mark, only 16 hex digits, no leading dot, no
    // target name, or an ordinary picture name.
    for (const char* name : {".backup.png.2024",
                             ".notes.png.123",
                             ".old.png.deadbeef",
                             ".x.png.0000000100000002000000ab",
                             ".x.png.writing-0000000100000002",
                             "x.png.writing-000000010000000200000003",
                             ".writing-000000010000000200000003",
                             "2026 01 02   03 04 07.png"})
        kept.push_back(ScreenshotsDir() / name);
    // The preferences folder is one of the two folders written, but this name lacks the writing
    // mark.
    kept.push_back(PrefsDir() / ".quorrel.txt.2024");
    // The exact writer's form, but in the Documents folder, which the program does not clean.
    kept.push_back(DocumentsDir() / OurTemporary("y.png", 6));
    for (const auto& path : kept)
        if (path != live) plant(path);
    // Not a regular file: a folder and a link of the writer's form.
    const fs::path folder = ScreenshotsDir() / OurTemporary("z.png", 7);
    const fs::path link = ScreenshotsDir() / OurTemporary("l.png", 8);
    fs::create_directory(folder);
    // The link points at a kept picture, so it is not dangling; removal must not follow it or
    // delete it.
    fs::create_symlink(ScreenshotsDir() / "2026 01 02   03 04 07.png", link);

    Run([&](Headless& h) {
        for (const auto& path : gone) EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_FALSE(fs::exists(ScreenshotsDir() / OurTemporary("2026 01 02   03 04 06.png", 4)));
        // The flock lock is advisory, so reading the locked file still works.
        for (const auto& path : kept) EXPECT_EQ(ReadFile(path), "partial") << path;
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_symlink(link));
        h.CloseWindow(ControlPanel());
    });
    // The lock is released only after Run returns, so it is held for the whole start and the
    // close.
    close(held);
    // A save of the preferences removes nothing either.
    for (const auto& path : kept) EXPECT_EQ(ReadFile(path), "partial") << path;
}

TEST_F(StartupTest, OneControlPanelAlsoFromItsOwnOpenAndCloseEvents) {
    Run([&](Headless& h) {
        auto panel = Panel();
        // Calling the accessor again yields the same object: it builds no second panel.
        EXPECT_EQ(Window1Instance(), panel);
        EXPECT_EQ(Window1Instance(), panel);
        EXPECT_EQ(fw::OpenWindows().size(), 1u);
        // The Open event placed the panel through the accessor; the Close
        // event's save reads it through the accessor too: no second panel.
        h.MoveWindow(panel, 77, 88);
        h.CloseWindow(panel);
        EXPECT_TRUE(fw::OpenWindows().empty());
    });
    EXPECT_EQ(ReadPrefs(), "#Window1Position 77,88\n#MyPeriod 300\n#Sound True\n");
}

TEST_F(StartupTest, AnotherStartShowsTheControlPanelRestoredAndBuildsNothing) {
    Run([&](Headless& h) {
        auto panel = Panel();
        ASSERT_TRUE(h.ChooseMenu("HelpShowHelp"));  // a later window, in front
        auto help = fw::RuntimeGetImplicitWindow("Help.Help");
        ASSERT_NE(help, nullptr);
        h.Minimize(panel);
        // The headless peer counts how many times the window was shown and records whether it is
        // minimized.
        auto* panelPeer = fw::headless::PeerOf(panel);
        const int panelShows = panelPeer->shows, helpShows = fw::headless::PeerOf(help)->shows;
        // While the panel is minimized Timer2 is off; the Restore event switches it to mode 2.
        EXPECT_EQ(panel->Timer2()->Mode(), 0);

        // A second launch of the running program: only the panel is shown again and restored, and
        // the Help window in front keeps its count.
        h.StartAgain();
        EXPECT_EQ(panelPeer->shows, panelShows + 1);
        EXPECT_FALSE(panelPeer->minimized);
        EXPECT_EQ(panel->Timer2()->Mode(), 2) << "its Restore event did not run";
        EXPECT_EQ(fw::headless::PeerOf(help)->shows, helpShows);
        EXPECT_EQ(fw::OpenWindows().size(), 2u);

        // Once the session ends, a start builds no new Control Panel.
        h.EndSession();
        // After EndSession the start must build nothing, so no window remains open.
        h.StartAgain();
        EXPECT_TRUE(fw::OpenWindows().empty());
        EXPECT_EQ(ControlPanel(), nullptr);
    });
    EXPECT_EQ(ReadPrefs(), "#Window1Position 150,150\n#MyPeriod 300\n#Sound True\n");
}

TEST_F(StartupTest, AccessorsFindTheSameObjectsEachTime) {
    Run([&](Headless&) {
        auto panel = Panel();
        EXPECT_EQ(panel->Timer1(), panel->Timer1());
        EXPECT_EQ(panel->Timer1()->ClassName(), "Window1._wrapper_Timer1");
        EXPECT_EQ(panel->Timer4()->ClassName(), "Window1._wrapper_Timer4");
        // Only the About item is the special application-menu kind; every other item checked below
        // is not.
        EXPECT_NE(std::dynamic_pointer_cast<fw::AppleMenuItem>(panel->SoundAbout()), nullptr);
        for (auto item : {panel->HelpMenu(),
                          panel->HelpShowHelp(),
                          panel->CheckforUpdateMenu(),
                          panel->CheckforUpdateCheckNow(),
                          panel->SoundMenu(),
                          panel->SoundStayQuiet(),
                          panel->SoundUseShutterClick(),
                          panel->FileMenu(),
                          panel->FilePrintHelp()}) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(std::dynamic_pointer_cast<fw::AppleMenuItem>(item), nullptr) << item->Name();
        }
        // The arrows take no keyboard focus.
        EXPECT_FALSE(panel->UpDownArrows1()->AcceptFocus());
        EXPECT_EQ(panel->StaticText6()->Text(), "every");
    });
}

TEST_F(StartupTest, TheMenuHandlersExistBeforeTheLoopRuns) {
    Run([&](Headless& h) {
        // The Open event ran first, then the script: a choice is handled at once.
        EXPECT_TRUE(h.ChooseMenu("SoundStayQuiet"));
        EXPECT_FALSE(SoundOn);
    });
}

TEST_F(StartupTest, ShutDownReleasesTheGlobalsAndExitsWithTheRuntimeStatus) {
    // Weak pointers observe the objects without keeping them alive, so expiry after Run shows that
    // the program itself released them.
    std::weak_ptr<MenuBar1> bar1;
    std::weak_ptr<fw::Sound> sound;
    int status = Run([&](Headless& h) {
        bar1 = MenuBar1Instance();
        h.SetKeys(true, true);
        // A single capture with the chord held loads the shutter sound and sets the file name, so
        // both have something to release.
        h.Advance(10);  // one capture: sound loaded, file name set
        h.SetKeys(false, false);
        sound = ShutterSoundCache;
        EXPECT_FALSE(PictureFileName.empty());
        h.CloseWindow(ControlPanel());
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(bar1.expired());
    EXPECT_TRUE(sound.expired());
    // After Run returns, every listed global is reset to null or empty.
    EXPECT_EQ(ShutterSoundCache, nullptr);
    EXPECT_EQ(Directives, nullptr);
    EXPECT_TRUE(PictureFileName.empty());
    EXPECT_TRUE(PictureDate.empty());
    EXPECT_TRUE(PictureTime.empty());
    EXPECT_EQ(MenuBar1Cache, nullptr);
    EXPECT_EQ(MenuBar2Cache, nullptr);
}

TEST_F(StartupTest, NoPreferencesFolderEndsInTheDefaultHandlingNotACrash) {
    // An empty path makes the preferences folder nil; Run must end with status 1 and one exception
    // message, not a crash.
    hl().SetPreferencesPath("");
    int status = Run([&](Headless&) {});
    EXPECT_EQ(status, 1);
    ASSERT_EQ(hl().Log().messageBoxes.size(), 1u);
    EXPECT_NE(hl().Log().messageBoxes[0].find("NilObjectException"), std::string::npos);
}

TEST_F(StartupTest, NoDocumentsFolderEndsInTheDefaultHandlingNotACrash) {
    hl().SetDocumentsPath("");
    int status = Run([&](Headless&) {});
    EXPECT_EQ(status, 1);
    ASSERT_EQ(hl().Log().messageBoxes.size(), 1u);
    EXPECT_NE(hl().Log().messageBoxes[0].find("NilObjectException"), std::string::npos);
}

// The framework runs every handler through this routine (the two tests above
// reach their message by it): nil on completion, the framework exception as an
// object, any other exception passed on.
TEST_F(StartupTest, ExceptionHelperGivesNilTheFrameworkExceptionOrPassesOthersOn) {
    // The captureless lambda converts to a plain function pointer, which is passed as an untyped
    // pointer with a null argument.
    auto call = [](void (*routine)(void*)) {
        return ExceptionHelperRoutine(reinterpret_cast<void*>(routine), nullptr);
    };
    EXPECT_EQ(call([](void*) {}), nullptr);
    // The framework exception comes back as an object that carries its name, not as a throw.
    auto caught = std::dynamic_pointer_cast<RuntimeExceptionObject>(call([](void*) { throw NilObjectException(); }));
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->exceptionName, "NilObjectException");
    // Any other exception type leaves the routine unchanged.
    EXPECT_THROW(call([](void*) { throw std::runtime_error("other"); }), std::runtime_error);
}

}  // namespace
}  // namespace quorrel::test
