#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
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
    std::filesystem::create_symlink(folder.path / "loop.qrl", folder.path / "loop.qrl");
    std::filesystem::create_symlink("/dev/null", folder.path / "device.qrl");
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
        {base + "/device.qrl", FailureKind::PathFileAccessError},
        // A link to itself: an error with no failure of its own (too many levels of links).
        {base + "/loop.qrl", FailureKind::PathFileAccessError},
        {base + "/MAZES/" + std::string(300, 'n') + ".qrl", FailureKind::FileNotFound},
        {base + "/MAZES/a" + "\0b.qrl"s, FailureKind::FileNotFound},
        {"", FailureKind::FileNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFailure(c.path), c.failure) << c.path;
    }
}

// What opening `path` reports in a child process once `prepare` has run there; nullopt when it
// opens. The test is skipped when `prepare` cannot be done on this machine.
template <typename Prepare>
void expectFailureInChild(const std::string& path, Prepare prepare,
                          std::optional<FailureKind> expected) {
    constexpr int notPrepared = 100;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!prepare()) {
            _exit(notPrepared);
        }
        std::optional<FailureKind> failure = openFailure(path);
        _exit(failure ? 1 + static_cast<int>(*failure) : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == notPrepared) {
        GTEST_SKIP() << "the child process could not be prepared on this machine";
    }
    EXPECT_EQ(WEXITSTATUS(status), expected ? 1 + static_cast<int>(*expected) : 0);
}

// The file system refuses a file without read permission, also to a user who is not its
// owner; when the tests run as root, the open is tried as another user.
TEST(OpenMazeFile, PermissionDenied) {
    TempFolder folder;
    std::filesystem::permissions(folder.path, std::filesystem::perms::all);
    std::string path = folder.write("locked.qrl", "[MAZE]\r\n");
    chmod(path.c_str(), 0);
    expectFailureInChild(
        path, [] { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); },
        FailureKind::PermissionDenied);
}

// A refusal that no file system gives a plain read-only open on every machine ("operation not
// permitted") is made by a filter on the child's system calls that fails every open with it.
TEST(OpenMazeFile, OperationNotPermittedIsPermissionDenied) {
    TempFolder folder;
    std::string path = folder.write("m.qrl", "[MAZE]\r\n");
    auto refuseOpens = [] {
        sock_filter program[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
    };
    expectFailureInChild(path, refuseOpens, FailureKind::PermissionDenied);
}

// A file that opens as a plain file but cannot be read: this process's own memory, whose first
// page is never mapped.
TEST(OpenMazeFile, ReadErrorIsAnAccessError) {
    if (access("/proc/self/mem", R_OK) != 0) {
        GTEST_SKIP() << "/proc/self/mem is not readable here";
    }
    MazeFile maze = openMazeFile("/proc/self/mem");
    try {
        readMazeItem(maze);
        ADD_FAILURE() << "the read did not fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind, FailureKind::PathFileAccessError);
    }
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
