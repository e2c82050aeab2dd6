// Starting the real program for a bench: on the bench's display, with a home
// of its own and none of the caller's folder or platform settings.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// The user a second copy runs as: the program keeps one copy per user and
// display, so a build compared with another on the same screen runs as
// another user. Only root can start one; null elsewhere.
inline const passwd* OtherUser() { return geteuid() == 0 ? getpwnam("nobody") : nullptr; }

// The child's process id (-1 when no child could be made). `as` (from
// OtherUser) runs it as that user, who must be able to write its home.
inline pid_t LaunchProgram(const std::string& binary, const std::filesystem::path& home, const passwd* as = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (as && (setgroups(0, nullptr) != 0 || setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0)) _exit(126);
        setenv("HOME", home.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            unsetenv(name);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace bench
