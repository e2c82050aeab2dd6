// The user's folders as both backends find them, from the environment.
#pragma once

#include <string>

namespace fw::paths {

// HOME, else (unset or empty) the user database's home for this user;
// empty when neither gives one.
std::string HomePath();
// XDG_DOCUMENTS_DIR from user-dirs.dirs, else <home>/Documents; empty without a home.
std::string DocumentsPath();
// $XDG_CONFIG_HOME, else <home>/.config; empty when neither can be had.
std::string PreferencesPath();

}  // namespace fw::paths
