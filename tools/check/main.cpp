// quarlow-check [--path] FILE...
// Says what the game will do with each maze file: reports one a line, sorted by line, in the
// form FILE:LINE:COLUMN: error|warning|note: message, then a summary line per file. With
// --path, also the shortest key sequence from the start to the exit. Exit status 0 without an
// error, 1 with one, 2 when a file cannot be read.

#include <cstdio>
#include <string>
#include <vector>

#include "check/maze_check.h"
#include "failure/failure.h"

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

std::string counted(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Prints the reports of one file; gives the exit status it calls for.
int checkOne(const std::string& path, bool showPath) {
    quarlow::MazeCheck check;
    try {
        check = quarlow::checkMaze(path);
    } catch (const quarlow::Failure& failure) {
        std::printf("%s: error: the file cannot be read: %s\n", path.c_str(), failure.what());
        return 2;
    }
    int counts[3] = {0, 0, 0};
    for (const quarlow::MazeReport& report : check.reports) {
        ++counts[static_cast<int>(report.kind)];
        std::printf("%s:%llu:%llu: %s: %s\n", path.c_str(),
                    static_cast<unsigned long long>(report.line),
                    static_cast<unsigned long long>(report.column), kindName(report.kind),
                    report.message.c_str());
    }
    const quarlow::MazeExploration& play = check.exploration;
    std::string verdict =
        !check.headerAccepted ? "the game refuses the file"
        : play.exitFound ? "the exit is " + counted(static_cast<int>(play.exitPath.size()), "key") +
                               " from the start"
                         : "no way to the exit";
    std::printf("%s: %s, %s, %s; %s\n", path.c_str(), counted(counts[0], "error").c_str(),
                counted(counts[1], "warning").c_str(), counted(counts[2], "note").c_str(),
                verdict.c_str());
    if (showPath && play.exitFound) {
        std::printf("%s: path: %s\n", path.c_str(), play.exitPath.c_str());
    }
    return counts[0] > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool showPath = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--path") {
            showPath = true;
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: quarlow-check [--path] FILE...\n");
        return 2;
    }
    int status = 0;
    for (const std::string& file : files) {
        int fileStatus = checkOne(file, showPath);
        status = fileStatus > status ? fileStatus : status;
    }
    return status;
}
