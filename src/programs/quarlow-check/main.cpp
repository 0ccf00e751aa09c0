// quarlow-check [--path] FILE...   quarlow-check --map [--path] FILE
// Says what the game will do with each maze file: reports one a line, sorted by line, in the
// form FILE:LINE:COLUMN: error|warning|note: message; fix, the consequences of a report
// folded under it, then a summary line per file. Exit status 0 without an error, 1 with one,
// 2 when a file cannot be read, the command line is wrong or the output is lost.

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check_command_line.h"
#include "check/maze_check.h"
#include "check/maze_map.h"
#include "failure/failure.h"
#include "options/option_mistakes.h"

namespace {

const char* kindName(quarlow::ReportKind kind) {
    switch (kind) {
        case quarlow::ReportKind::Error:
            return "error";
        case quarlow::ReportKind::Warning:
            return "warning";
        default:
            return "note";
    }
}

std::string counted(std::uint64_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// For a bare name that is not a file: the maze file the author likely meant, or "".
std::string likelyMeant(const std::string& name) {
    if (name.find('/') != std::string::npos || name.empty()) {
        return "";
    }
    for (const std::string& candidate :
         {"MAZES/" + name + ".qrl", "MAZES/" + name, name + ".qrl"}) {
        if (isFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

// Prints the reports of one file to `out`; gives the exit status it calls for. With `map`,
// the SVG map goes to standard output.
int checkOne(const std::string& path, bool showPath, bool map, FILE* out) {
    quarlow::MazeCheck check;
    try {
        check = quarlow::checkMaze(path);
    } catch (const quarlow::Failure& failure) {
        std::string meant =
            failure.kind == quarlow::FailureKind::FileNotFound ? likelyMeant(path) : "";
        std::fprintf(out, "%s: error: the file cannot be read: %s%s%s\n", path.c_str(),
                     failure.what(), meant.empty() ? "" : "; did you mean ",
                     meant.empty() ? "" : (meant + "?").c_str());
        return 2;
    }
    const std::array<std::uint64_t, 3> counts = quarlow::reportCounts(check);
    for (const quarlow::MazeReport& report : check.reports) {
        std::fprintf(out, "%s:%llu:%llu: %s: %s%s%s\n", path.c_str(),
                     static_cast<unsigned long long>(report.line),
                     static_cast<unsigned long long>(report.column), kindName(report.kind),
                     report.message.c_str(), report.fix.empty() ? "" : "; ", report.fix.c_str());
        for (const quarlow::MazeReport& consequence : report.consequences) {
            std::fprintf(out, "%s:%llu:%llu:   and so: %s\n", path.c_str(),
                         static_cast<unsigned long long>(consequence.line),
                         static_cast<unsigned long long>(consequence.column),
                         consequence.message.c_str());
        }
    }
    std::uint64_t unlisted = check.unlisted[0] + check.unlisted[1] + check.unlisted[2];
    if (unlisted > 0) {
        std::fprintf(out, "%s: %s more not listed\n", path.c_str(),
                     counted(unlisted, "report").c_str());
    }
    const quarlow::MazeExploration& play = check.exploration;
    std::string verdict =
        !check.headerAccepted ? "the game refuses the file"
        : play.exitFound ? "the exit is " + counted(play.exitPath.size(), "key") + " from the start"
                         : "no way to the exit";
    std::fprintf(out, "%s: %s, %s, %s; %s\n", path.c_str(), counted(counts[0], "error").c_str(),
                 counted(counts[1], "warning").c_str(), counted(counts[2], "note").c_str(),
                 verdict.c_str());
    if (showPath && play.exitFound) {
        std::fprintf(out, "%s: path: %s\n", path.c_str(), play.exitPath.c_str());
    }
    if (map) {
        quarlow::MapLayout layout;
        std::string svg = quarlow::mazeMapSvg(check, path, showPath, layout);
        std::fwrite(svg.data(), 1, svg.size(), stdout);
    }
    return counts[0] > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using Action = quarlow::CheckCommandLine::Action;
    const quarlow::CheckCommandLine line = quarlow::parseCheckCommandLine(argc, argv);
    switch (line.action) {
        case Action::Help:
        case Action::Version: {
            const std::string text = line.action == Action::Help ? quarlow::checkUsageText()
                                                                 : "quarlow-check " QUARLOW_VERSION
                                                                   " (" QUARLOW_TITLE ")\n";
            std::fputs(text.c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
        }
        case Action::Error:
            std::fputs(quarlow::commandLineError("quarlow-check", line.error).c_str(), stderr);
            return 2;
        case Action::Check:
            break;
    }
    int status = 0;
    for (const std::string& file : line.files) {
        int fileStatus = checkOne(file, line.showPath, line.map, line.map ? stderr : stdout);
        status = fileStatus > status ? fileStatus : status;
    }
    // Output that cannot be written (a full disk, a closed pipe) is a failure, not success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quarlow-check: cannot write the output: %s\n", std::strerror(errno));
        return 2;
    }
    return status;
}
