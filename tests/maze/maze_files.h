#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "maze/maze_file.h"

namespace quarlow {

// A folder of its own below the system's temporary folder, removed with everything in it.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarlow-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `bytes` exactly, replacing the file's content in place; gives the file's path.
    std::string write(const std::string& name, std::string_view bytes) const {
        std::string file = (path / name).string();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    std::filesystem::path path;
};

inline std::string fixture(const std::string& name) {
    return std::string(QUARLOW_SOURCE_DIR) + "/tests/maze/fixtures/" + name;
}

// The items of the file as the game meets them: the first read unconditionally (the header),
// then one more while the end test says there is data. A failing read ends the list with its
// message in <>.
inline std::vector<std::string> allItems(MazeFile& maze) {
    std::vector<std::string> items;
    do {
        try {
            items.push_back(readMazeItem(maze).text);
        } catch (const Failure& failure) {
            items.push_back(std::string("<") + failure.what() + ">");
            break;
        }
    } while (!mazeFileAtEnd(maze));
    return items;
}

}  // namespace quarlow
