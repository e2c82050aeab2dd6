// The wall clock stepped back while automatic capture runs (what NTP and
// chrony corrections do): the real binary under libfaketime, whose wall
// clock the test steps at run time while the monotonic clock stays real.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>

#include "tests/e2e/pictures_in_place.h"
#include "tests/e2e/xvfb_fixture.h"

namespace e2e {
namespace {

const char* const kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

class ClockStep : public XvfbFixture {
protected:
    void TearDown() override {
        // What the library keeps per process and leaves when the process
        // does not end its own way: a later process of the same id would
        // trip over it.
        if (program) {
            const std::string pid = std::to_string(program->Pid());
            program.reset();
            ::unlink(("/dev/shm/faketime_shm_" + pid).c_str());
            ::unlink(("/dev/shm/sem.faketime_sem_" + pid).c_str());
        }
        XvfbFixture::TearDown();
    }
    // The wall clock runs `seconds` off the real one from now on (read anew
    // at every reading of the clock).
    void SetWallOffset(double seconds) {
        const fs::path next = sandbox->Root() / "faketime.rc.next";
        std::ofstream(next) << (seconds < 0 ? "" : "+") << std::fixed << seconds << "\n";
        fs::rename(next, OffsetFile());  // never a half-written offset
    }
    fs::path OffsetFile() const { return sandbox->Root() / "faketime.rc"; }
};

// (name, inode) of every picture in the folder: a picture replaced under the
// same name shows as a new pair.
std::set<std::pair<std::string, ino_t>> Pictures(const std::vector<fs::path>& files) {
    std::set<std::pair<std::string, ino_t>> pictures;
    for (const auto& f : files) {
        struct stat st {};
        if (::stat(f.c_str(), &st) == 0) pictures.emplace(f.filename().string(), st.st_ino);
    }
    return pictures;
}

TEST_F(ClockStep, AWallClockSteppedBackAfterEachCaptureLosesNoPicture) {
    ASSERT_TRUE(fs::exists(kFakeTimeLibrary)) << "libfaketime is not installed (scripts/setup installs it)";
    std::ofstream(sandbox->PreferencesFile()) << "#Window1Position 150,150\n#MyPeriod 1\n#Sound False\n";
    SetWallOffset(0);
    sandbox->SetEnvironment("LD_PRELOAD", kFakeTimeLibrary);
    sandbox->SetEnvironment("FAKETIME_TIMESTAMP_FILE", OffsetFile().string());
    sandbox->SetEnvironment("FAKETIME_NO_CACHE", "1");
    sandbox->SetEnvironment("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    sandbox->SetEnvironment("NO_FAKE_STAT", "1");  // file times as they are
    sandbox->SetEnvironment("LC_ALL", "C.UTF-8");  // the offset's decimal point
    StartProgram();
    ASSERT_TRUE(panel);
    ClickInPanel(60 + 8, 15 + 10);  // "Automatic Screenshot", every second

    // After each capture the wall clock goes back by less than the period,
    // so that the next capture shows the same second as this one (unless
    // this one fell at the very end of its second).
    const double stepsBack[] = {0.9, 0.8, 0.9, 0.6, 0.9, 0.2};
    double offset = 0;
    std::set<std::pair<std::string, ino_t>> seen;
    size_t captures = 0;
    std::vector<fs::path> files;
    auto nextCapture = [&] {
        return PollUntil(
            [&] {
                auto inPlace = PicturesInPlace(program->Pid(), sandbox->Screenshots());
                if (!inPlace) return false;
                files = *inPlace;
                bool fresh = false;
                for (const auto& picture : Pictures(files)) fresh = seen.insert(picture).second || fresh;
                return fresh;
            },
            20s);
    };
    for (double step : stepsBack) {
        ASSERT_TRUE(nextCapture()) << "no capture after " << captures;
        ++captures;
        offset -= step;
        SetWallOffset(offset);
    }
    ASSERT_TRUE(nextCapture()) << "no capture after " << captures;
    ++captures;
    ClickInPanel(60 + 8, 15 + 10);  // unticked: no more captures

    auto status = CloseProgram();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    // Every picture seen is still there, under its name: none was replaced
    // by a later one.
    const auto final = Pictures(ScreenshotFiles());
    EXPECT_GE(final.size(), captures);
    for (const auto& picture : seen) EXPECT_TRUE(final.count(picture)) << picture.first << " was replaced";
    // The steps took effect: a capture showed the second of the one before
    // it and got a name beside it.
    EXPECT_TRUE(std::any_of(final.begin(), final.end(), [](const auto& picture) {
        return picture.first.find(" (2).png") != std::string::npos;
    })) << "the wall clock did not step";
}

}  // namespace
}  // namespace e2e
