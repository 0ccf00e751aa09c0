#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string fixtureFolder = std::string(QUARLOW_SOURCE_DIR) + "/tests/check/fixtures/";

struct ToolRun {
    std::string output;
    int status = -1;
};

// Runs build/quarlow-check from the fixture folder, so that reports name the bare file.
ToolRun runCheck(const std::string& arguments) {
    std::string command = "cd '" + fixtureFolder + "' && '" + QUARLOW_BINARY_DIR +
                          "/quarlow-check' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        run.output.append(chunk, got);
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

const std::string notFoundMessage = "\"Maze not found. Quitting...\"";
const std::string notAMazeMessage = "\"File is not a maze. Quitting...\"";
const std::string winnable = "the exit is 4 keys from the start";

struct ReportCase {
    const char* fixture;
    std::string report;  // the one report line the fixture gives
    std::string summary;
    int status;
};

TEST(CheckTool, EachFixtureGivesExactlyItsReportAtItsLine) {
    const std::vector<ReportCase> cases = {
        {"empty.qrl",
         "empty.qrl:1:1: error: the file holds no data, so reading the header fails and the "
         "game stops with " +
             notFoundMessage,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_case.qrl",
         "header_case.qrl:1:1: error: the header \"[maze]\" must be written \"[MAZE]\", in upper "
         "case, and the game says " +
             notAMazeMessage,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_blank_line.qrl",
         "header_blank_line.qrl:1:1: error: the file begins with an empty line, so its first "
         "item is empty, and the game says " +
             notAMazeMessage,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_bom.qrl",
         "header_bom.qrl:1:1: error: the file begins with a byte-order mark, which the game "
         "reads as part of the header, and the game says " +
             notAMazeMessage,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_lone_lf.qrl",
         "header_lone_lf.qrl:1:7: error: the header line ends with a line feed alone, so the "
         "first lines run together into one item, and the game says " +
             notAMazeMessage,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"no_cell_001.qrl",
         "no_cell_001.qrl:1:1: error: no record for cell 001, where the game starts: instead the "
         "game reads the fields of cell 002's record (line 2)",
         "1 error, 0 warnings, 0 notes; the exit is 2 keys from the start", 1},
        {"trailing_blanks.qrl",
         "trailing_blanks.qrl:7:1: error: blanks after the last line end: the lookup of a cell "
         "without a record reads past the end of the data and the game stops with " +
             notFoundMessage,
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"type_mismatch.qrl",
         "type_mismatch.qrl:6:23: error: the door target \"1.%\" cannot be read as a number "
         "(type mismatch): looking up cell 005 stops the game with " +
             notFoundMessage,
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"key_too_long.qrl",
         "key_too_long.qrl:6:6: error: the north link \"1E3\" cannot be made a cell key: the "
         "game stops with " +
             notFoundMessage + " when it looks that cell up from cell 005",
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"no_way_out.qrl",
         "no_way_out.qrl:2:1: error: no way leads from cell 001 facing north to the exit under "
         "the game's movement rules",
         "1 error, 0 warnings, 0 notes; no way to the exit", 1},
        {"lone_lf.qrl",
         "lone_lf.qrl:4:28: warning: this line ends with a line feed alone, which the game does "
         "not take for a line end: it runs the line together with the next",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"quote_hides.qrl",
         "quote_hides.qrl:7:1: warning: this item begins with a double quote, so it runs on "
         "across line ends to the next double quote (line 10) and hides the records of cells "
         "006 and 007",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"comma_cuts.qrl",
         "comma_cuts.qrl:6:13: warning: a comma cuts the record of cell 005 at column 13: its "
         "fields from there on read as 0, and the rest of the line is an item of its own",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"key_without_zeros.qrl",
         "key_without_zeros.qrl:7:1: warning: the key \"6:\" lacks its leading zeros: the game "
         "looks cell 6 up as \"006:\" and never finds this record",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"duplicate_key.qrl",
         "duplicate_key.qrl:7:1: warning: a second record for cell 004: the game always reads "
         "the one on line 5 and never this one",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"missing_record.qrl",
         "missing_record.qrl:3:18: warning: the east link leads to cell 006, which has no "
         "record: instead the game reads the fields of cell 005's record (line 6)",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"door_to_nowhere.qrl",
         "door_to_nowhere.qrl:6:23: warning: the door leads to cell 000, which has no record: "
         "instead the game reads an empty item (line 7), walls on every side",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"side_digit.qrl",
         "side_digit.qrl:2:22: warning: the door side 7 is no wall (1 north, 2 west, 3 south, 4 "
         "east, 0 none): the door can never be used",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"door_on_link.qrl",
         "door_on_link.qrl:2:22: warning: the door in the north wall can never be used: that "
         "wall leads on to cell 002",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"unreachable.qrl",
         "unreachable.qrl:7:1: warning: cell 006 cannot be reached from cell 001 facing north",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"ctrl_z.qrl",
         "ctrl_z.qrl:7:1: warning: the data ends at this Ctrl-Z byte: the record of cell 006 "
         "behind it does not exist for the game",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"one_way.qrl",
         "one_way.qrl:2:6: note: the passage north to cell 002 is one-way: cell 002 has no "
         "south link back to cell 001",
         "0 errors, 0 warnings, 1 note; " + winnable, 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        ToolRun run = runCheck(c.fixture);
        EXPECT_EQ(run.output, joined({c.report, std::string(c.fixture) + ": " + c.summary}));
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(CheckTool, CleanMazesGiveOnlyTheirSummaryAndPath) {
    ToolRun run = runCheck("--path clean.qrl exit_behind_door.qrl");
    EXPECT_EQ(run.output, joined({"clean.qrl: 0 errors, 0 warnings, 0 notes; " + winnable,
                                  "clean.qrl: path: WAWW",
                                  "exit_behind_door.qrl: 0 errors, 0 warnings, 0 notes; the exit "
                                  "is 5 keys from the start",
                                  "exit_behind_door.qrl: path: WWWDW"}));
    EXPECT_EQ(run.status, 0);
}

TEST(CheckTool, PathIsPrintedOnlyForAMazeWithAWayOut) {
    ToolRun run = runCheck("--path no_way_out.qrl header_case.qrl");
    EXPECT_EQ(run.output.find("path:"), std::string::npos) << run.output;
}

TEST(CheckTool, ReportsOfSeveralProblemsComeSortedByLine) {
    ToolRun run = runCheck("several.qrl");
    EXPECT_EQ(run.output,
              joined({"several.qrl:2:1: error: no way leads from cell 001 facing north to the "
                      "exit under the game's movement rules",
                      "several.qrl:2:6: note: the passage north to cell 002 is one-way: cell "
                      "002 has no south link back to cell 001",
                      "several.qrl:3:1: warning: cell 009 cannot be reached from cell 001 "
                      "facing north",
                      "several.qrl:4:1: warning: the key \"3:\" lacks its leading zeros: the "
                      "game looks cell 3 up as \"003:\" and never finds this record",
                      "several.qrl:5:6: warning: the north link leads to cell 003, which has no "
                      "record: instead the game reads the fields of cell 007's record (line 6)",
                      "several.qrl:5:9: warning: a comma cuts the record of cell 002 at column "
                      "9: its fields from there on read as 0, and the rest of the line is an "
                      "item of its own",
                      "several.qrl:6:1: warning: cell 007 cannot be reached from cell 001 "
                      "facing north",
                      "several.qrl: 1 error, 5 warnings, 1 note; no way to the exit"}));
    EXPECT_EQ(run.status, 1);
}

TEST(CheckTool, ExitStatusIsTheWorstOfItsFiles) {
    struct StatusCase {
        const char* arguments;
        int status;
    };
    for (const StatusCase& c : std::vector<StatusCase>{
             {"clean.qrl", 0},
             {"clean.qrl one_way.qrl unreachable.qrl", 0},
             {"clean.qrl no_way_out.qrl", 1},
             {"no_such_maze.qrl", 2},
             {"no_way_out.qrl no_such_maze.qrl clean.qrl", 2},
             {"", 2},
         }) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(runCheck(c.arguments).status, c.status);
    }
}

TEST(CheckTool, AFileThatCannotBeReadIsSaidSo) {
    ToolRun run = runCheck("no_such_maze.qrl .");
    EXPECT_EQ(run.output, joined({"no_such_maze.qrl: error: the file cannot be read: File not "
                                  "found",
                                  ".: error: the file cannot be read: Path/File access error"}));
}

}  // namespace
