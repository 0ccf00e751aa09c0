/*
 * Reads the desktop's folder settings, warning when the file is refused, and walks the text line
 * by line to the first well-formed pictures entry.
 */
#include "platform/sdl/user_dirs.h"

#include <unistd.h>

#include "files/small_file.h"
#include "platform/shared/write_all.h"

namespace quarlow {

std::string picturesFolderIn(std::string_view userDirs, std::string_view home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    constexpr std::string_view homeName = "$HOME";
    while (!userDirs.empty()) {
        const std::size_t feed = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, feed);
        // The last line may lack a newline: npos + 1 would be 0, remove nothing and loop forever.
        userDirs.remove_prefix(feed == std::string_view::npos ? userDirs.size() : feed + 1);
        // The key ends in the opening quote; asking for one more character keeps that quote from
        // passing as the closing one too.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        const std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        std::string folder(value);
        if (value.starts_with(homeName) &&
            (value.size() == homeName.size() || value[homeName.size()] == '/')) {
            folder = std::string(home) + std::string(value.substr(homeName.size()));
        }
        // The first well-formed line decides, even when its path is relative: later ones are not
        // tried.
        return folder.empty() || folder.front() != '/' ? std::string() : folder;
    }
    return {};
}

std::string picturesFolderOfUserDirs(const std::string& configFolder, std::string_view home) {
    const std::string file = configFolder + "/user-dirs.dirs";
    const SmallFile dirs = readSmallFile(file);
    if (dirs.state == SmallFile::State::Refused) {
        writeAll(STDERR_FILENO, "quarlow: cannot read " + file + " (" + dirs.problem +
                                    "); its pictures folder is not used\n");
    }
    return picturesFolderIn(dirs.text, home);
}

}  // namespace quarlow
