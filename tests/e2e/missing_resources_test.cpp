// A binary without its share/quorrel beside bin/ (copied alone, or a broken
// install) says once where it looked, and still takes pictures.
#include "tests/e2e/xvfb_fixture.h"

namespace e2e {
namespace {

// Adds nothing to XvfbFixture; it only gives these two tests their own suite name.
class MissingResources : public XvfbFixture {};

// Counts matches that do not overlap, because each search starts after the end of the last match:
// "abab" in "abababab" counts 2, and "aa" in "aaaa" counts 2 rather than 3.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(MissingResources, ALoneBinarySaysOnceWhereItLookedAndGoesOn) {
    sandbox->InstallBinaryAlone();
    StartProgram();
    ASSERT_TRUE(panel) << ProgramStderr();
    // Even without its resources the program must still save a picture when the chord is held.
    ASSERT_TRUE(HoldChordUntil([&] { return !ScreenshotFiles().empty(); })) << "no screenshot after the chord";
    EXPECT_EQ(CloseProgram(), std::optional<int>(0));

    // The expected path is built from the canonical sandbox root, so a symlink in the temporary
    // path cannot make it differ from the text the program writes.
    const fs::path looked = fs::canonical(sandbox->Root()) / "install" / "share" / "quorrel";
    const std::string err = ProgramStderr();
    EXPECT_EQ(Count(err, "quorrel: the resources folder " + looked.string() + " is missing"), 1u) << err;
    // A second count over the bare phrase catches any other resource message, such as a repeat
    // worded differently.
    EXPECT_EQ(Count(err, "resources folder"), 1u) << err;
}

TEST_F(MissingResources, AWholeInstallSaysNothingOfIt) {
    sandbox->InstallWithBundle({});
    StartProgram();
    ASSERT_TRUE(panel) << ProgramStderr();
    EXPECT_EQ(CloseProgram(), std::optional<int>(0));
    EXPECT_EQ(ProgramStderr().find("resources folder"), std::string::npos) << ProgramStderr();
}

}  // namespace
}  // namespace e2e
