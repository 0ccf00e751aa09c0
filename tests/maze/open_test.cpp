#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze_files.h"

namespace quarlow {

namespace {

using namespace std::string_literals;

// The kind of failure opening `path` reports; none when it opens.
std::optional<FailureKind> openFailure(const std::string& path) {
    try {
        openMazeFile(path);
    } catch (const Failure& failure) {
        return failure.kind;
    }
    return std::nullopt;
}

TEST(OpenMazeFile, FailureOfEachPath) {
    TempFolder folder;
    std::string base = folder.path.string();
    folder.write("plain.qrl", "[MAZE]\r\n");
    std::filesystem::create_directory(folder.path / "MAZES");
    std::filesystem::create_directory(folder.path / "MAZES" / "room.qrl");
    mkfifo((base + "/pipe.qrl").c_str(), 0600);
    struct {
        std::string path;
        std::optional<FailureKind> failure;
    } cases[] = {
        {base + "/plain.qrl", std::nullopt},
        {base + "/MAZES/missing.qrl", FailureKind::FileNotFound},
        {base + "/missing/x.qrl", FailureKind::PathNotFound},
        {base + "/plain.qrl/x.qrl", FailureKind::PathNotFound},
        {base + "/MAZES/room.qrl", FailureKind::PathFileAccessError},
        {base + "/pipe.qrl", FailureKind::PathFileAccessError},
        {base + "/MAZES/" + std::string(300, 'n') + ".qrl", FailureKind::FileNotFound},
        {base + "/MAZES/a" + "\0b.qrl"s, FailureKind::FileNotFound},
        {"", FailureKind::FileNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFailure(c.path), c.failure) << c.path;
    }
}

// The file system refuses a file without read permission, also to a user who is not its
// owner; when the tests run as root, the open is tried as another user in a child process.
TEST(OpenMazeFile, PermissionDenied) {
    TempFolder folder;
    std::filesystem::permissions(folder.path, std::filesystem::perms::all);
    std::string path = folder.write("locked.qrl", "[MAZE]\r\n");
    chmod(path.c_str(), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        _exit(openFailure(path) == FailureKind::PermissionDenied ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(OpenMazeFile, DeletedFileStaysReadable) {
    TempFolder folder;
    std::string path = folder.write("m.qrl", "[MAZE]\r\n001: 002 000 000 000 0000 0\r\n");
    MazeFile maze = openMazeFile(path);
    std::filesystem::remove(path);
    EXPECT_EQ(lookupCell(maze, 1).north, 2);
    EXPECT_EQ(lookupCell(maze, 1).north, 2);
}

}  // namespace

}  // namespace quarlow
