#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// The folder XDG_PICTURES_DIR names in the text of a user-dirs.dirs file: a line
// XDG_PICTURES_DIR="PATH", where PATH is absolute or starts with $HOME as a whole name
// ("$HOME" alone or "$HOME/..."), which stands for `home`. Empty when no line names an
// absolute folder that way ("$HOMEX/..." is no such name).
std::string picturesFolderIn(std::string_view userDirs, std::string_view home);

// The pictures folder of the desktop's user-dirs.dirs below `configFolder`, read without
// waiting and within the bound of a small file; empty where it names none. A file that is
// there but cannot be taken (not a regular file, too large) is warned about on standard error.
std::string picturesFolderOfUserDirs(const std::string& configFolder, std::string_view home);

}  // namespace quarlow
