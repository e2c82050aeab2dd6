// Started without HOME: the home comes from the user database, as the C
// library and GLib find it; without any home, one plain message and the end.
// The user database is a file of the test's own (nss_wrapper).
#include <X11/keysym.h>
#include <unistd.h>

#include <csignal>

#include <fstream>

#include "tests/e2e/xvfb_fixture.h"

// After gtest: the X headers' macros would meet gtest's names.
#include "tests/e2e/x_clipboard.h"

namespace e2e {
namespace {

const char* const kUserDatabaseLibrary = "/usr/lib/x86_64-linux-gnu/libnss_wrapper.so";

class NoHome : public XvfbFixture {
protected:
    // Later starts see only this line in the user database.
    void UseUserDatabase(const std::string& passwdLine) {
        const fs::path passwd = sandbox->Root() / "passwd", group = sandbox->Root() / "group";
        std::ofstream(passwd) << passwdLine << "\n";
        std::ofstream(group) << "users:x:" << ::getgid() << ":\n";
        sandbox->SetEnvironment("LD_PRELOAD", kUserDatabaseLibrary);
        sandbox->SetEnvironment("NSS_WRAPPER_PASSWD", passwd.string());
        sandbox->SetEnvironment("NSS_WRAPPER_GROUP", group.string());
        // Its deep binding is one that the sanitizers' runtime refuses.
        sandbox->SetEnvironment("NSS_WRAPPER_DISABLE_DEEPBIND", "1");
    }
    std::string UserLine(const std::string& home) const {
        return "tester:x:" + std::to_string(::getuid()) + ":" + std::to_string(::getgid()) + ":Tester:" + home +
               ":/bin/sh";
    }
};

TEST_F(NoHome, HomeUnsetOrEmptyIsTheUserDatabasesHome) {
    ASSERT_TRUE(fs::exists(kUserDatabaseLibrary)) << "nss_wrapper is not installed (scripts/setup installs it)";
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "HOME empty" : "HOME unset");
        fs::remove_all(sandbox->Screenshots());
        fs::remove(sandbox->PreferencesFile());
        UseUserDatabase(UserLine(sandbox->Home().string()));
        if (empty) sandbox->SetEnvironment("HOME", "");
        else sandbox->UnsetEnvironment("HOME");
        StartProgram();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(fs::is_directory(sandbox->Screenshots()));
        auto status = CloseProgram();
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(ReadFile(sandbox->PreferencesFile().string()),
                  "#Window1Position 150,150\n#MyPeriod 300\n#Sound True\n");
    }
}

TEST_F(NoHome, WithoutAnyHomeOnePlainMessageThenTheEnd) {
    ASSERT_TRUE(fs::exists(kUserDatabaseLibrary)) << "nss_wrapper is not installed (scripts/setup installs it)";
    struct Case {
        const char* what;
        std::string passwdLine;  // the user database: another user's line, or ours without a home
    };
    const Case cases[] = {{"not in the user database", "other:x:54321:54321:Other:/nonexistent:/bin/sh"},
                          {"no home there", UserLine("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseUserDatabase(c.passwdLine);
        sandbox->UnsetEnvironment("HOME");
        const auto known = x->Mapped();
        program = sandbox->Start(xvfb->DisplayName());
        const auto message = WaitForNewWindow(known);
        ASSERT_TRUE(message) << "no message; stderr: " << ProgramStderr();
        EXPECT_NE(message->title, kControlPanelTitle);
        x->Focus(message->id);
        PollUntil([&] { return x->FocusedWindow() == message->id; });
        input->Tap({XK_Control_L, XK_c});
        std::optional<std::string> copied;
        PollUntil([&] { return (copied = ReadClipboard(x->display(), 1s)).has_value(); }, 5s, 100ms);
        ASSERT_TRUE(copied) << "nothing came from the clipboard";
        EXPECT_NE(copied->find("Quorrel cannot find your home folder"), std::string::npos) << *copied;
        EXPECT_EQ(copied->find("Exception"), std::string::npos) << *copied;
        PressReturnIn(*message);
        const auto status = program->WaitForExit(10s);
        ASSERT_TRUE(status);
        EXPECT_NE(*status, 0);
        EXPECT_FALSE(x->FindByTitle(kControlPanelTitle));
        EXPECT_FALSE(fs::exists(sandbox->Screenshots()));
    }
}

// The message of a copy without a home holds nothing a later start waits on,
// and a logout's signal ends it at once: there is nothing to save.
TEST_F(NoHome, TheMessageHoldsNoClaimOnTheDisplayAndASignalEndsIt) {
    ASSERT_TRUE(fs::exists(kUserDatabaseLibrary)) << "nss_wrapper is not installed (scripts/setup installs it)";
    UseUserDatabase(UserLine(""));
    sandbox->UnsetEnvironment("HOME");
    const auto known = x->Mapped();
    const auto homeless = sandbox->Start(xvfb->DisplayName(), "homeless");
    const auto message = WaitForNewWindow(known);
    ASSERT_TRUE(message) << "no message; stderr: " << ReadFile((sandbox->Root() / "homeless.err").string());

    // A start with a home beside it is the running copy, at once.
    sandbox->SetEnvironment("HOME", sandbox->Home().string());
    StartProgram();
    ASSERT_TRUE(panel) << "a start with a home waited on the message";
    EXPECT_TRUE(homeless->Running());

    ::kill(homeless->Pid(), SIGTERM);
    const auto status = homeless->WaitForExit(10s);
    ASSERT_TRUE(status) << "the message outlived the signal";
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(program->Running()) << "the running copy went with it";
}

}  // namespace
}  // namespace e2e
