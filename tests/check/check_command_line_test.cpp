// quarlow-check's command line, its answer to files it cannot read or output it cannot
// write, and its memory on a huge file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/shell_run.h"

namespace {

using quarlow::runShell;
using quarlow::ShellRun;

namespace fs = std::filesystem;

const std::string checker = std::string(QUARLOW_BINARY_DIR) + "/quarlow-check";
const std::string fixtureFolder = std::string(QUARLOW_SOURCE_DIR) + "/tests/check/fixtures";

// A scratch path of this process's own: the temporary folder is shared with every other
// build's tests that run at the same time.
fs::path scratchPath(const std::string& name) {
    return fs::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
}

const std::string usageLine = "usage: quarlow-check [--path] FILE...\n";
const std::string tryHelp = "Try 'quarlow-check --help'.\n";

TEST(CheckCommandLine, FollowsTheUsualConventions) {
    struct Case {
        const char* why;
        std::string arguments;
        std::string outputBegins;  // standard output and standard error together
        int status;
    };
    const std::vector<Case> cases = {
        {"help on standard output", "--help 2>/dev/null", usageLine, 0},
        {"-h is --help", "-h 2>/dev/null", usageLine, 0},
        {"the version with the title", "--version 2>/dev/null",
         "quarlow-check " QUARLOW_VERSION " (" QUARLOW_TITLE ")\n", 0},
        {"an unknown option: one line and where the usage is", "--colour clean.qrl 2>&1",
         "quarlow-check: unknown option '--colour'\n" + tryHelp, 2},
        {"the argument named inside a cluster", "-odd.qrl 2>&1",
         "quarlow-check: unknown option '-o' in '-odd.qrl'\n" + tryHelp, 2},
        {"a value for an option that takes none", "--map=1 clean.qrl 2>&1",
         "quarlow-check: option '--map' takes no argument\n" + tryHelp, 2},
        {"no file", "2>&1", "quarlow-check: no maze file given\n" + tryHelp, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShellRun run = runShell(fixtureFolder, "'" + checker + "' " + c.arguments);
        EXPECT_EQ(run.output.substr(0, c.outputBegins.size()), c.outputBegins);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(CheckCommandLine, AMazeNameWithoutItsFolderIsNamedAsMeant) {
    fs::path folder = scratchPath("check-did-you-mean");
    fs::remove_all(folder);
    fs::create_directories(folder / "MAZES");
    fs::copy_file(fs::path(fixtureFolder) / "clean.qrl", folder / "MAZES" / "clean.qrl");
    ShellRun run = runShell(folder.string(), "'" + checker + "' clean 2>&1");
    EXPECT_EQ(run.output,
              "clean: error: the file cannot be read: File not found; did you mean "
              "MAZES/clean.qrl?\n");
    EXPECT_EQ(run.status, 2);
    fs::remove_all(folder);
}

TEST(CheckCommandLine, ReadFailuresAndLostOutputEndWithStatusTwo) {
    struct Case {
        const char* why;
        std::string command;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"a file whose reading fails", "/proc/self/mem 2>&1",
         "/proc/self/mem: error: the file cannot be read: Path/File access error\n"},
        {"reports onto a full disk", "clean.qrl 2>&1 >/dev/full",
         "quarlow-check: cannot write the output: No space left on device\n"},
        {"a map onto a full disk", "--map clean.qrl 2>/dev/null >/dev/full; echo $?", "2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShellRun run = runShell(fixtureFolder, "'" + checker + "' " + c.command);
        EXPECT_EQ(run.output, c.output);
        if (c.command.find("echo") == std::string::npos) {
            EXPECT_EQ(run.status, 2);
        }
    }
}

// Memory follows the records, not the bytes: a file of 256 MiB of commas and one record is
// checked in a few megabytes (it took about 115 bytes per byte of file when the checker held
// the whole file and every item). The child's peak is read with getrusage.
TEST(CheckCommandLine, PeakMemoryStaysSmallOnAHugeFileOfCommas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the checker's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's own memory hides the checker's";
#endif
#endif
    fs::path file = scratchPath("check-commas.qrl");
    {
        std::ofstream out(file, std::ios::binary);
        out << "[MAZE]\r\n";
        std::string commas(1 << 20, ',');
        for (int mebibyte = 0; mebibyte < 256; ++mebibyte) {
            out.write(commas.data(), static_cast<std::streamsize>(commas.size()));
        }
        out << "\r\n001: 000 000 000 000 0000 1\r\n";
        ASSERT_TRUE(out.good());
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl(checker.c_str(), "quarlow-check", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    fs::remove(file);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak resident kilobytes";
}

}  // namespace

// The checker reads the file in blocks of 64 KiB: a CR LF split across two blocks is one line
// end, a carriage return alone at a block's end is one too, and the reports behind them name
// the lines an editor shows.
TEST(CheckCommandLine, LinesAreCountedAcrossReadBlocks) {
    std::string data = "[MAZE]\r\n";
    while (data.size() < 65535 - 40) {
        data += "note line\r\n";
    }
    data += std::string(65535 - data.size(), 'x') + "\r\n";  // CR at 65535, LF at 65536
    std::size_t first = data.size();
    data += "6: 000 000 000 000 0000 0\r\n";
    while (data.size() < 131071 - 40) {
        data += "more\r\n";
    }
    data += std::string(131071 - data.size(), 'y') + "\r";  // a lone CR at 131071
    std::size_t second = data.size();
    data += "7: 000 000 000 000 0000 0\r\n001: 000 000 000 000 0000 1\r\n";
    auto lineOf = [&](std::size_t offset) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            line += data[i] == '\n' || (data[i] == '\r' && data[i + 1] != '\n') ? 1 : 0;
        }
        return std::to_string(line);
    };
    fs::path folder = scratchPath("check-blocks");
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "blocks.qrl", std::ios::binary) << data;
    ShellRun run = runShell(folder.string(), "'" + checker + "' blocks.qrl | cut -d: -f1-3");
    EXPECT_EQ(run.output, "blocks.qrl:" + lineOf(first) + ":1\nblocks.qrl:" + lineOf(second) +
                              ":1\nblocks.qrl: 0 errors, 2 warnings, 0 notes; the exit is 1 key "
                              "from the start\n");
    fs::remove_all(folder);
}
