#include "platform/core/standard_paths.h"

#include "platform/core/read_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace fw::paths {
namespace {

// A few lines by the rules; anything larger is not that file.
constexpr size_t kMaxUserDirsBytes = 1 << 20;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The home the user database gives this user; empty when it gives none.
std::string HomeFromUserDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return {};
    return found->pw_dir;
}

std::string ConfigHome() {
    std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg;  // relative values are invalid by the XDG rules
    std::string home = HomePath();
    return home.empty() ? std::string() : home + "/.config";
}

// A value in double quotes as the shell reads it: a backslash keeps the
// next $, `, " or \ as it is, and before any other character stands for
// itself; a leading $HOME is the home. Nothing when the quotes do not close
// at the value's end.
std::optional<std::string> DoubleQuoted(const std::string& value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"') return std::nullopt;
    std::string text;
    size_t i = 1;
    const std::string homeVariable = "$HOME";
    const size_t after = i + homeVariable.size();
    if (value.compare(i, homeVariable.size(), homeVariable) == 0 && after < value.size() &&
        (value[after] == '/' || value[after] == '"')) {
        text = home;
        i += homeVariable.size();
    }
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') return i + 1 == value.size() ? std::optional<std::string>(text) : std::nullopt;
        if (c == '\\' && i + 1 < value.size() &&
            std::string_view("$`\"\\").find(value[i + 1]) != std::string_view::npos)
            ++i;
        text += value[i];
    }
    return std::nullopt;
}

// The value of XDG_DOCUMENTS_DIR="..." as the shell reads it, or empty. As
// the shell that sources the file, the last line that sets it counts.
std::string UserDirsDocuments(const std::string& home) {
    std::string config = ConfigHome();
    if (config.empty()) return {};
    const auto content = files::ReadRegularFile(config + "/user-dirs.dirs", kMaxUserDirsBytes);
    if (!content) return {};
    std::istringstream in(*content);
    std::string line, documents;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        documents.clear();  // a value we cannot use leaves none
        const auto folder = DoubleQuoted(value, home);
        if (folder && !folder->empty() && folder->front() == '/') documents = *folder;
    }
    return documents;
}

}  // namespace

std::string HomePath() {
    // As the C library and GLib find it: HOME, else the user database.
    std::string home = Env("HOME");
    return home.empty() ? HomeFromUserDatabase() : home;
}

std::string DocumentsPath() {
    std::string home = HomePath();
    if (home.empty()) return {};
    std::string fromUserDirs = UserDirsDocuments(home);
    return fromUserDirs.empty() ? home + "/Documents" : fromUserDirs;
}

std::string PreferencesPath() { return ConfigHome(); }

}  // namespace fw::paths
