// Reading the update file's tags: the value between the first opening tag of
// a name and the next closing tag, and the version fields.
#include "platform/headless/headless.h"
#include "update/update_window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One returnValue case: the name labels the test, text is searched for the tag named by tag (given
// without angle brackets), and value is the exact string expected back.
struct ReaderCase {
    const char* name;
    std::string text;
    std::string tag;
    std::string value;
};
// Prints only the case name, so a failing case with binary bytes in its text is reported by name
// rather than by its raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class UpdateReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    // A fresh headless platform is installed for every case before the window is made.
    void SetUp() override {
        fw::headless::InstallNew();
        window = std::make_shared<quorrel::updateWindow>();  // the readers use no field of the window
    }
    std::shared_ptr<quorrel::updateWindow> window;
};

TEST_P(UpdateReaderTest, ReadsTheValue) {
    // returnValue takes the whole text and the bare tag name, and builds the brackets itself (see
    // TagsAreJoinedFromTheName).
    EXPECT_EQ(window->returnValue(GetParam().text, GetParam().tag), GetParam().value);
}

// A complete update file with its XML declaration, indentation and line breaks; three cases read a
// different element from it, so each lookup must skip the others.
const std::string kWrapped =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>\n  <Free>Yes</Free>\n"
    "  <Description>Faster captures.</Description>\n  <CurrentVersion>1.4.0</CurrentVersion>\n</update>\n";

// Traced: the value starts after the first opening tag and stops at the first closing tag found
// after it, so nested tags give "<Free>Yes" and an earlier closing tag is passed over. With no
// opening tag the start is counted from 1: "0123456789" from its sixth character gives "56789".
// Text with no closing tag after the start gives "". The binary strings are built with explicit
// lengths (20 and 5) so their leading NUL and the bytes after it stay in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateReaderTest,
    ::testing::Values(ReaderCase{"Exact", "<CurrentVersion>2.1.0</CurrentVersion>", "CurrentVersion", "2.1.0"},
                      ReaderCase{"Empty", "<Free></Free>", "Free", ""},
                      ReaderCase{"LineBreaksKept", "<Free>\nYes\n</Free>", "Free", "\nYes\n"},
                      ReaderCase{"FirstOfTwo", "<Free>Yes</Free><Free>No</Free>", "Free", "Yes"},
                      ReaderCase{"NestedRunsToFirstClosing", "<Free><Free>Yes</Free></Free>", "Free", "<Free>Yes"},
                      ReaderCase{"ClosingBeforeOpeningSkipped", "</Free>No<Free>Yes</Free>", "Free", "Yes"},
                      ReaderCase{"AttributeIsNotTheTag", "<Free a=\"1\">No</Free><Free>Yes</Free>", "Free", "Yes"},
                      // No opening tag: the value starts at the position equal to the tag's
                      // length (6 for "<Free>") and runs to the next closing tag.
                      ReaderCase{"BlankInTagIsNotTheTag", "<Free >Yes</Free>", "Free", " >Yes"},
                      ReaderCase{"MissingOpening", "0123456789</Free>", "Free", "56789"},
                      ReaderCase{"MissingClosing", "<Free>Yes", "Free", ""},
                      ReaderCase{"MissingBoth", "no tags at all", "Free", ""},
                      ReaderCase{"WrappedVersion", kWrapped, "CurrentVersion", "1.4.0"},
                      ReaderCase{"WrappedDescription", kWrapped, "Description", "Faster captures."},
                      ReaderCase{"WrappedFree", kWrapped, "Free", "Yes"},
                      // Positions count characters, not bytes.
                      ReaderCase{"MultiByteCharacters",
                                 "é<Description>Größer — schneller</Description>",
                                 "Description",
                                 "Größer — schneller"},
                      ReaderCase{"BinaryBytesAround", std::string("\0\xff\xfe<Free>Yes</Free>\x80", 20), "Free", "Yes"},
                      ReaderCase{"BinaryWithoutTags", std::string("\0\xff\xfe\x80\x01", 5), "Free", ""}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// startTag and endTag only add the brackets and the slash, with nothing trimmed or changed in
// case.
TEST_F(UpdateReaderTest, TagsAreJoinedFromTheName) {
    EXPECT_EQ(window->startTag("Free"), "<Free>");
    EXPECT_EQ(window->endTag("Free"), "</Free>");
}

// The expected fields are doubles because VersionField's results are compared with them by exact
// equality.
struct FieldsCase {
    std::string version;
    double major, minor, bug;
};
void PrintTo(const FieldsCase& c, std::ostream* os) { *os << '"' << c.version << '"'; }

class VersionFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

// The field index starts at 1: 1 is the major field, 2 the minor and 3 the bug field.
TEST_P(VersionFieldsTest, ReadsThreeNumbers) {
    const auto& c = GetParam();
    EXPECT_EQ(quorrel::VersionField(c.version, 1), c.major);
    EXPECT_EQ(quorrel::VersionField(c.version, 2), c.minor);
    EXPECT_EQ(quorrel::VersionField(c.version, 3), c.bug);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionFieldsTest,
                         ::testing::Values(FieldsCase{"2.1.0", 2, 1, 0}, FieldsCase{"1.4.2.7", 1, 4, 2},
                                           FieldsCase{"1.3", 1, 3, 0}, FieldsCase{"", 0, 0, 0}));

// The version on offer against the running 1.3.0 (or 1.9.0, 1.10.0): fields
// as numbers, the first difference deciding; nothing for a field it needs
// that is not a number.
struct CompareCase {
    // The running version as three integers, and the expected sign of the offer against it, or
    // nullopt when the offer cannot be compared.
    std::string version;
    int32_t major, minor, bug;
    std::optional<int> order;
};
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << '"' << c.version << "\" against " << c.major << '.' << c.minor << '.' << c.bug;
}

class CompareVersionTest : public ::testing::TestWithParam<CompareCase> {};

// Only the sign of the result is checked, so any negative or positive value from CompareVersion
// counts as -1 or 1.
TEST_P(CompareVersionTest, ComparesFieldByFieldAsNumbers) {
    const auto& c = GetParam();
    const std::optional<int> order = quorrel::CompareVersion(c.version, c.major, c.minor, c.bug);
    // ASSERT rather than EXPECT, so that a missing result is never dereferenced below.
    ASSERT_EQ(order.has_value(), c.order.has_value());
    if (order) {
        EXPECT_EQ(*order < 0 ? -1 : *order > 0 ? 1 : 0, *c.order);
    }
}

// Traced: "1.10.0" against 1.9.0 gives 1 because 10 > 9 as numbers; "01.03.00" equals 1.3.0; "2"
// wins on its first field alone; "0.x" loses on 0 < 1 before the x is reached. A missing third
// field is 0 ("1.3" equals), but an empty one is not a number ("1.3." and "1..0" give nullopt),
// and neither are a sign or a suffix ("-1.3.0", "1.3.0-rc1").
INSTANTIATE_TEST_SUITE_P(
    Versions, CompareVersionTest,
    ::testing::Values(CompareCase{"1.3.0", 1, 3, 0, 0}, CompareCase{"1.2.9", 1, 3, 0, -1},
                      CompareCase{"1.3.1", 1, 3, 0, 1}, CompareCase{"2.0.0", 1, 3, 0, 1},
                      CompareCase{"1.10.0", 1, 9, 0, 1}, CompareCase{"1.9.0", 1, 10, 0, -1},
                      CompareCase{"01.03.00", 1, 3, 0, 0}, CompareCase{"1.3", 1, 3, 0, 0}, CompareCase{"2", 1, 3, 0, 1},
                      CompareCase{"1.3.0.4", 1, 3, 0, 0}, CompareCase{" 1 . 3 . 0\n", 1, 3, 0, 0},
                      // The first difference decides: what follows is not read.
                      CompareCase{"2.0.0 beta", 1, 3, 0, 1}, CompareCase{"0.x", 1, 3, 0, -1},
                      CompareCase{"", 1, 3, 0, std::nullopt}, CompareCase{"latest", 1, 3, 0, std::nullopt},
                      CompareCase{"v1.3.0", 1, 3, 0, std::nullopt}, CompareCase{"1.x.0", 1, 3, 0, std::nullopt},
                      CompareCase{"1..0", 1, 3, 0, std::nullopt}, CompareCase{"1.3.0-rc1", 1, 3, 0, std::nullopt},
                      CompareCase{"-1.3.0", 1, 3, 0, std::nullopt}, CompareCase{"1.3.", 1, 3, 0, std::nullopt}));

}  // namespace
