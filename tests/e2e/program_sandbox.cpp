/*
 * Sets up and runs a throwaway world for one run of the program binary. The constructor makes a
 * private temporary root holding a home folder, an owner-only runtime folder and a recording
 * xdg-open script in fakebin. The install methods change which binary later starts run. Start
 * builds the child's environment from fixed entries, lets the test's own settings override them,
 * and launches through any launcher prefix. The recording handler appends URLs to opened-urls.txt,
 * which OpenedUrls reads back after OpenedUrlsWhenHandled waits for running handlers to finish.
 */
#include "tests/e2e/program_sandbox.h"

#include "tests/e2e/poll.h"
#include "tests/support/bundle_file.h"
#include "tests/support/gtk_desktop.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace e2e {

ProgramSandbox::ProgramSandbox() : binary_(QUORREL_BINARY) {
    std::string pattern = (fs::temp_directory_path() / "quorrel-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so afterwards pattern names the
    // created folder; on failure the constructor throws and no destructor runs.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(Home());
    fs::create_directories(root_ / "runtime");
    // Owner-only (0700), as the XDG base directory rules require of XDG_RUNTIME_DIR.
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    WriteFakeUrlHandler();
}

ProgramSandbox::~ProgramSandbox() {
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing out of a destructor; a failed removal
    // is left behind silently.
    if (!keep_) fs::remove_all(root_, ec);
}

void ProgramSandbox::WriteFakeUrlHandler() {
    fs::create_directories(root_ / "fakebin");
    fs::path script = root_ / "fakebin" / "xdg-open";
    // Each handler run appends its first argument as one line with >>, so URLs from several runs
    // add up and none overwrite.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (root_ / "opened-urls.txt").string() << "'\n";
    fs::permissions(script,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec);
}

std::vector<std::string> ProgramSandbox::OpenedUrls() const {
    std::vector<std::string> urls;
    std::ifstream in(root_ / "opened-urls.txt");
    // Empty lines are skipped; before any handler has run there is no file, the stream fails, and
    // the list is empty.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) urls.push_back(line);
    return urls;
}

// A process running this sandbox's URL handler (its script is an argument of
// the shell that runs it). The program hands a URL over by starting the
// handler, and the start returns once the handler runs.
bool ProgramSandbox::UrlHandlerRunning() const {
    const std::string script = (root_ / "fakebin" / "xdg-open").string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        // Only all-digit entries of /proc are processes; entries like self are skipped.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        // cmdline separates arguments with NUL bytes; a process that ended after the listing
        // yields an empty stream and is passed over.
        for (std::string argument; std::getline(in, argument, '\0');)
            if (argument == script) return true;
    }
    return false;
}

std::vector<std::string> ProgramSandbox::OpenedUrlsWhenHandled() const {
    // PollUntil's result is ignored: if a handler still runs when the wait gives up, the URLs
    // written so far are returned anyway.
    PollUntil([&] { return !UrlHandlerRunning(); });
    return OpenedUrls();
}

void ProgramSandbox::InstallWithBundle(const std::map<std::string, std::string>& bundleKeys) {
    fs::path bin = root_ / "install" / "bin", share = root_ / "install" / "share" / "quorrel";
    fs::create_directories(bin);
    fs::create_directories(share);
    fs::copy_file(QUORREL_BINARY, bin / "quorrel", fs::copy_options::overwrite_existing);
    // overwrite_existing lets a second install in the same sandbox replace the first one's files.
    fs::copy(QUORREL_SHARE_DIR, share, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The icon theme files beside it.
    fs::copy(fs::path(QUORREL_SHARE_DIR).parent_path() / "icons",
             share.parent_path() / "icons",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    quorrel::test::SetBundleKeys(share / "bundle.ini", bundleKeys);
    // binary_ starts as the build's QUORREL_BINARY; from here on Start runs this copy.
    binary_ = bin / "quorrel";
}

void ProgramSandbox::InstallBinaryAlone() {
    fs::path bin = root_ / "install" / "bin";
    fs::create_directories(bin);
    fs::copy_file(QUORREL_BINARY, bin / "quorrel", fs::copy_options::overwrite_existing);
    binary_ = bin / "quorrel";
}

void ProgramSandbox::UseGtkDesktop() {
    // The desktop's settings where GTK looks with XDG_CONFIG_HOME unset.
    for (const auto& [name, value] : quorrel::test::GtkDesktopEnvironment(Home() / ".config", root_ / "desktop"))
        environment_[name] = value;
}

std::unique_ptr<ChildProcess> ProgramSandbox::Start(const std::string& displayName,
                                                    const std::string& outputName) const {
    // fakebin comes first on PATH so xdg-open resolves to the recording script; with no PATH in
    // the test's own environment, /usr/bin:/bin is used.
    const char* path = std::getenv("PATH");
    ChildProcess::Environment env{
        {"HOME", Home().string()},
        {"DISPLAY", displayName.empty() ? std::nullopt : std::optional<std::string>(displayName)},
        {"PATH", (root_ / "fakebin").string() + ":" + (path ? path : "/usr/bin:/bin")},
        {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
        // The user's own settings must not leak into the run.
        {"XDG_CONFIG_HOME", std::nullopt},
        {"XDG_DOCUMENTS_DIR", std::nullopt},
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt},
        {"BROWSER", std::nullopt},
        {"DEFAULT_BROWSER", std::nullopt},
        {"QT_QPA_PLATFORM", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
        {"http_proxy", std::nullopt},
        {"HTTP_PROXY", std::nullopt},
        {"all_proxy", std::nullopt},
        {"no_proxy", "127.0.0.1,localhost"},
        {"QT_QPA_PLATFORMTHEME", std::nullopt},
        {"FONTCONFIG_FILE", std::nullopt},
    };
    // Settings from SetEnvironment and UnsetEnvironment replace the fixed entries; a nullopt value
    // means the child goes without that variable.
    for (const auto& [name, value] : environment_) env[name] = value;
    const fs::path out = outputName.empty() ? StdoutPath() : root_ / (outputName + ".out");
    const fs::path err = outputName.empty() ? StderrPath() : root_ / (outputName + ".err");
    // Launcher words come first and the binary last, so a launcher such as setpriv gets the binary
    // as its final argument.
    std::vector<std::string> argv = launcher_;
    argv.push_back(binary_.string());
    return std::make_unique<ChildProcess>(argv, env, out.string(), err.string());
}

}  // namespace e2e
