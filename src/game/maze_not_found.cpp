/*
 * Builds the line that tells the player why a maze file did not open and which names could be
 * typed instead. The kind of failure gives the reason; a missing folder ends the line early, as it
 * has no names to offer. Otherwise the folder's mazes are read, and the nearest names are listed,
 * or else the first few of them all.
 */
#include "game/maze_not_found.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "files/shown_bytes.h"
#include "maze/maze_folder.h"

namespace quarlow {

namespace {

constexpr std::string_view mazeEnding = ".qrl";
// The most maze names the line lists when none is near the one typed.
constexpr std::size_t namesListed = 8;

// A maze's name as the line shows it: its bytes quoted, so that a file name with control codes
// cannot act on the terminal.
std::string shownName(const std::string& name) {
    return name.empty() ? "(Enter alone)" : shownBytes(name);
}

// Ten names with `most` at 8 give eight names and " and 2 more"; passing the list's own size shows
// them all.
std::string joined(const std::vector<std::string>& names, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < most; ++i) {
        text += (i == 0 ? "" : ", ") + shownName(names[i]);
    }
    if (names.size() > most) {
        text += " and " + std::to_string(names.size() - most) + " more";
    }
    return text;
}

}  // namespace

std::string mazeNotOpenedLine(const std::string& path, FailureKind kind) {
    const std::filesystem::path file(path);
    // A slash in the typed name moves the folder too: for a/b it is ./MAZES/a.
    const std::filesystem::path folder = file.parent_path();
    std::string why;
    switch (kind) {
        case FailureKind::FileNotFound:
            why = "no such file";
            break;
        case FailureKind::PathNotFound:
            return "quarlow: " + shownBytes(path) + ": no folder " + shownBytes(folder.string()) +
                   " (the game plays the mazes of the MAZES folder in the folder it is started "
                   "in)";
        case FailureKind::PermissionDenied:
            why = "permission denied";
            break;
        case FailureKind::PathFileAccessError:
            why = "not a file that can be read";
            break;
        default:
            // The empty line makes the caller show its plain message alone.
            return "";
    }
    std::string name = file.filename().string();
    // Gets back the name as typed, "cave" from cave.qrl; Enter alone leaves it empty.
    if (name.ends_with(mazeEnding)) {
        name.resize(name.size() - mazeEnding.size());
    }
    const std::vector<std::string> names = mazeNamesIn(folder);
    const std::vector<std::string> nearest = nearestMazeNames(name, names);
    std::string line = "quarlow: " + shownBytes(path) + ": " + why;
    if (!nearest.empty()) {
        line += "; the nearest maze names: " + joined(nearest, nearest.size());
    } else if (!names.empty()) {
        line += "; the mazes there: " + joined(names, namesListed) + " (quarlow --list)";
    } else {
        line += "; " + shownBytes(folder.string()) + " holds no maze files (NAME.qrl)";
    }
    return line;
}

}  // namespace quarlow
