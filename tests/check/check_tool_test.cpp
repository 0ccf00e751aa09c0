/*
 * Runs the quarlow-check program on small maze fixtures and compares its output and exit status
 * with expectations written out here. Each test passes its arguments to runCheck, which starts the
 * program through a shell and hands back output and status together. The table tests walk a list
 * of cases and name the current one in a failure. Where the whole output is compared, wording,
 * positions and the order of lines all count, so a changed message in the checker needs the same
 * change here. The tests share only constants and write no files, so they do not depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shell_run.h"

namespace {

using quarlow::ShellRun;

const std::string fixtureFolder = std::string(QUARLOW_SOURCE_DIR) + "/tests/check/fixtures/";

// Runs build/quarlow-check from the fixture folder, so that reports name the bare file.
ShellRun runCheck(const std::string& arguments) {
    // The program's path is quoted so that a blank in it does not split it, while the arguments
    // stay bare so that the shell parts "clean.qrl one_way.qrl" into two names. Standard error is
    // joined to the output, so the expected texts cover both streams.
    return quarlow::runShell(fixtureFolder, "'" + std::string(QUARLOW_BINARY_DIR) +
                                                "/quarlow-check' " + arguments + " 2>&1");
}

// The last line gets its line end too, so a comparison also requires the output to end with one.
// An element may hold line ends of its own.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The quotation marks belong to the expected text, because the reports print the game's message
// inside them. Despite its wording, this message is also expected where the file exists but a read
// in it fails, as with an empty file or a type mismatch.
const std::string notFoundMessage = "\"Maze not found. Quitting...\"";
const std::string notAMazeMessage = "\"File is not a maze. Quitting...\"";
// Shared by the fixtures whose shortest way out takes four keys; a fixture with another distance
// spells out its own ending. Changing the route in one of these fixtures breaks its summary.
const std::string winnable = "the exit is 4 keys from the start";
// The doubled backslash is C++ escaping: the report shows a single one, which the sed command
// needs.
const std::string crLfFix = "save the file with CR LF line ends (sed -i 's/$/\\r/' FILE)";
const std::string noWayFix = "open a way to an exit (quarlow-check --map FILE draws the maze)";
// This advice, like noWayFix, follows a report that stands by itself. The same finding told as a
// consequence, after "and so:", comes without advice.
const std::string unreachableFix = "link it from a cell that can be reached, or delete its record";

// One fixture and its complete output in two parts, used by both tests that pair a report with a
// summary.
struct ReportCase {
    const char* fixture;
    // Has no line end at its end, since joined adds it. Where a report has consequences, their
    // lines stand in here as well, parted by line ends.
    std::string report;  // the one report line the fixture gives
    // Without the file name and colon, which the test puts in front.
    std::string summary;
    // 1 as soon as the summary counts an error; warnings and notes alone leave it 0.
    int status;
};

// The whole output is compared, so a fixture fails when its report is missing and also when a
// second one turns up beside it. A new fixture therefore has to be free of every other problem,
// down to one-way passages, which give a note.
TEST(CheckTool, EachFixtureGivesExactlyItsReportAtItsLine) {
    // A position is line:column, both from 1. In a record line the key starts at column 1, the
    // north, south, west and east links at 6, 10, 14 and 18, the door side is at 22, the door
    // target at 23 and the exit side at 27. A full record is thus 27 characters long, and the lone
    // line feed behind it in lone_lf.qrl is at column 28.
    const std::vector<ReportCase> cases = {
        {"empty.qrl",
         "empty.qrl:1:1: error: the file holds no data, so reading the header fails and the "
         "game stops with " +
             notFoundMessage + "; begin the file with the line [MAZE]",
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_case.qrl",
         "header_case.qrl:1:1: error: the header \"[maze]\" must be written \"[MAZE]\", in upper "
         "case, and the game says " +
             notAMazeMessage + "; write it [MAZE]",
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_blank_line.qrl",
         "header_blank_line.qrl:1:1: error: the file begins with an empty line, so its first "
         "item is empty, and the game says " +
             notAMazeMessage + "; delete the empty line",
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_bom.qrl",
         "header_bom.qrl:1:1: error: the file begins with a byte-order mark, which the game "
         "reads as part of the header, and the game says " +
             notAMazeMessage + "; save the file without a byte-order mark",
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"header_lone_lf.qrl",
         "header_lone_lf.qrl:1:7: error: the header line ends with a line feed alone, so the "
         "first lines run together into one item, and the game says " +
             notAMazeMessage + "; " + crLfFix,
         "1 error, 0 warnings, 0 notes; the game refuses the file", 1},
        {"no_cell_001.qrl",
         "no_cell_001.qrl:1:1: error: no record for cell 001, where the game starts: instead the "
         "game reads the fields of cell 002's record (line 2); add a record 001:",
         "1 error, 0 warnings, 0 notes; the exit is 2 keys from the start", 1},
        {"trailing_blanks.qrl",
         "trailing_blanks.qrl:7:1: error: blanks after the last line end: the lookup of a cell "
         "without a record reads past the end of the data and the game stops with " +
             notFoundMessage + "; delete the blanks",
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"type_mismatch.qrl",
         "type_mismatch.qrl:6:23: error: the door target \"1.%\" cannot be read as a number "
         "(type mismatch): looking up cell 005 stops the game with " +
             notFoundMessage + "; write three digits",
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"key_too_long.qrl",
         "key_too_long.qrl:6:6: error: the north link \"1E3\" cannot be made a cell key: the "
         "game stops with " +
             notFoundMessage +
             " when it looks that cell up from cell 005; write a cell number from 000 to 999",
         "1 error, 0 warnings, 0 notes; " + winnable, 1},
        {"no_way_out.qrl",
         "no_way_out.qrl:2:1: error: no way leads from cell 001 facing north to the exit under "
         "the game's movement rules; " +
             noWayFix,
         "1 error, 0 warnings, 0 notes; no way to the exit", 1},
        {"lone_lf.qrl",
         "lone_lf.qrl:4:28: warning: this line ends with a line feed alone, which the game does "
         "not take for a line end: it runs the line together with the next; " +
             crLfFix,
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"quote_hides.qrl",
         "quote_hides.qrl:7:1: warning: this item begins with a double quote, so it runs on "
         "across line ends to the next double quote (line 10) and hides the records of cells "
         "006 and 007; remove the double quote or close it on the same line",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"quote_to_data_end.qrl",
         "quote_to_data_end.qrl:7:1: warning: this item begins with a double quote, so it runs "
         "on across line ends to the end of the data and hides the records of cells 006 and 007; "
         "remove the double quote or close it on the same line",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"comma_cuts.qrl",
         "comma_cuts.qrl:6:13: warning: a comma cuts the record of cell 005 at column 13: its "
         "fields from there on read as 0, and the rest of the line is an item of its own; remove "
         "the comma",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"key_without_zeros.qrl",
         "key_without_zeros.qrl:7:1: warning: the key \"6:\" lacks its leading zeros: the game "
         "looks cell 6 up as \"006:\" and never finds this record; write 006:",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"duplicate_key.qrl",
         "duplicate_key.qrl:7:1: warning: a second record for cell 004: the game always reads "
         "the one on line 5 and never this one; delete one of the two or give this one a number of "
         "its "
         "own",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"missing_record.qrl",
         "missing_record.qrl:3:18: warning: the east link leads to cell 006, which has no "
         "record: instead the game reads the fields of cell 005's record (line 6); add a record "
         "006: or mend the east link",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"door_to_nowhere.qrl",
         "door_to_nowhere.qrl:6:23: warning: the door leads to cell 000, which has no record: "
         "instead the game reads an empty item (line 7), walls on every side; write the number "
         "of the cell, from 001 to 999, it leads to",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"side_digit.qrl",
         "side_digit.qrl:2:22: warning: the door side 7 is no wall (1 north, 2 west, 3 south, 4 "
         "east, 0 none): the door can never be used; write 1, 2, 3, 4 or 0",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"door_on_link.qrl",
         "door_on_link.qrl:2:22: warning: the door in the north wall can never be used: that "
         "wall leads on to cell 002; put the door in a closed wall or close this one with 000",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"unreachable.qrl",
         "unreachable.qrl:7:1: warning: cell 006 cannot be reached from cell 001 facing north; " +
             unreachableFix,
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"ctrl_z.qrl",
         "ctrl_z.qrl:7:1: warning: the data ends at this Ctrl-Z byte: the record of cell 006 "
         "behind it does not exist for the game; delete the Ctrl-Z byte",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"one_way.qrl",
         "one_way.qrl:2:6: note: the passage north to cell 002 is one-way: cell 002 has no "
         "south link back to cell 001",
         "0 errors, 0 warnings, 1 note; " + winnable, 0},
    };
    for (const ReportCase& c : cases) {
        // All cases fail at the same two checks below, so the fixture's name is what tells them
        // apart.
        SCOPED_TRACE(c.fixture);
        ShellRun run = runCheck(c.fixture);
        // The summary comes last. For one_way.qrl the second line is "one_way.qrl: 0 errors, 0
        // warnings, 1 note; the exit is 4 keys from the start". These checks do not stop the test,
        // so the remaining fixtures still run after a failure.
        EXPECT_EQ(run.output, joined({c.report, std::string(c.fixture) + ": " + c.summary}));
        EXPECT_EQ(run.status, c.status);
    }
}

// Two files in one run also fix the order of the output: the files as given, and for each its
// summary followed by its path.
TEST(CheckTool, CleanMazesGiveOnlyTheirSummaryAndPath) {
    ShellRun run = runCheck("--path clean.qrl exit_behind_door.qrl");
    // A path has one letter for each key, so its length must agree with the summary above it: WAWW
    // has 4 letters and WWWDW has 5.
    EXPECT_EQ(run.output, joined({"clean.qrl: 0 errors, 0 warnings, 0 notes; " + winnable,
                                  "clean.qrl: path: WAWW",
                                  "exit_behind_door.qrl: 0 errors, 0 warnings, 0 notes; the exit "
                                  "is 5 keys from the start",
                                  "exit_behind_door.qrl: path: WWWDW"}));
    EXPECT_EQ(run.status, 0);
}

// A door to a number far beyond every cell puts a state of the search there; the map leaves it
// off the grid rather than turning it into a cell number.
TEST(CheckTool, TheMapOfADoorBeyondEveryCellIsDrawn) {
    ShellRun run = runCheck("--map door_beyond_every_cell.qrl");
    // The closing svg tag shows that the drawing was carried through to its end; its content is
    // not compared. The output is printed on failure because a failed search alone would not show
    // what came instead.
    EXPECT_NE(run.output.find("</svg>"), std::string::npos) << run.output;
    // 3E9 is 3,000,000,000, more than a signed 32-bit integer can hold, and cell numbers stop at
    // 999. The report is searched for, not compared whole, since the map is in the same output.
    EXPECT_NE(run.output.find("the door \"3E9\" cannot be made a cell key"), std::string::npos);
    // Drawing the map does not hide the error: the status is still that of a faulty maze.
    EXPECT_EQ(run.status, 1);
}

// The two files lack a path for different reasons: the first is a readable maze with no route to
// its exit, the second is refused at its header.
TEST(CheckTool, PathIsPrintedOnlyForAMazeWithAWayOut) {
    ShellRun run = runCheck("--path no_way_out.qrl header_case.qrl");
    // The colon is part of the search, so only a path line, or a report with this exact text,
    // would fail here. Both files do give reports, which the first test compares.
    EXPECT_EQ(run.output.find("path:"), std::string::npos) << run.output;
}

TEST(CheckTool, ReportsOfSeveralProblemsComeSortedByLine) {
    ShellRun run = runCheck("several.qrl");
    EXPECT_EQ(run.output,
              joined({"several.qrl:2:1: error: no way leads from cell 001 facing north to the "
                      "exit under the game's movement rules; " +
                          noWayFix,
                      "several.qrl:2:6: note: the passage north to cell 002 is one-way: cell "
                      "002 has no south link back to cell 001",
                      "several.qrl:3:1: warning: cell 009 cannot be reached from cell 001 "
                      "facing north; " +
                          unreachableFix,
                      "several.qrl:4:1: warning: the key \"3:\" lacks its leading zeros: the "
                      "game looks cell 3 up as \"003:\" and never finds this record; write 003:",
                      "several.qrl:5:6: warning: the north link leads to cell 003, which has no "
                      "record: instead the game reads the fields of cell 007's record (line 6); "
                      "add a record 003: or mend the north link",
                      "several.qrl:5:9: warning: a comma cuts the record of cell 002 at column "
                      "9: its fields from there on read as 0, and the rest of the line is an "
                      "item of its own; remove the comma",
                      "several.qrl:6:1: warning: cell 007 cannot be reached from cell 001 "
                      "facing north; " +
                          unreachableFix,
                      "several.qrl: 1 error, 5 warnings, 1 note; no way to the exit"}));
    // The single error sets the status, however many warnings stand beside it.
    EXPECT_EQ(run.status, 1);
}

// A record line out of its fixed shape is reported once, at the field that breaks it, with
// what the game reads there and the likely meant text; what follows from it is told under it.
TEST(CheckTool, ABrokenRecordLineIsTheCauseAndItsConsequencesFollowIt) {
    // Unlike ReportCase this holds the output line by line, because the number of consequences
    // differs from fixture to fixture.
    struct CauseCase {
        const char* fixture;
        // The complete output in order, with the summary and its file name as the last line.
        std::vector<std::string> lines;
        int status;
    };
    // Consequences are printed but not counted: short_field.qrl has three "and so" lines, yet its
    // summary says 1 warning and 0 notes. They also stand behind their cause even where their own
    // position is earlier, as in shifted_line.qrl, where 2:1 follows 2:6.
    const std::vector<CauseCase> cases = {
        {"short_field.qrl",
         {"short_field.qrl:3:14: warning: the west link reads \"4 0\" where three digits "
          "belong, so the game reads cell 040 there; write 004",
          "short_field.qrl:3:14:   and so: the west link leads to cell 040, which has no "
          "record: instead the game reads the fields of cell 004's record (line 6)",
          "short_field.qrl:6:1:   and so: cell 004 cannot be reached from cell 001 facing north",
          "short_field.qrl:6:18:   and so: the passage east to cell 002 is one-way: cell 002 "
          "has no west link back to cell 004",
          "short_field.qrl: 0 errors, 1 warning, 0 notes; the exit is 3 keys from the start"},
         0},
        {"shifted_line.qrl",
         {"shifted_line.qrl:2:6: error: the north link reads \" 00\" where three digits "
          "belong, so the game reads a wall there; write the line as 001: 002 000 000 000 "
          "0000 0",
          "shifted_line.qrl:2:1:   and so: no way leads from cell 001 facing north to the exit "
          "under the game's movement rules",
          "shifted_line.qrl:3:1:   and so: cell 002 cannot be reached from cell 001 facing north",
          "shifted_line.qrl:3:10:   and so: the passage south to cell 001 is one-way: cell 001 "
          "has no north link back to cell 002",
          "shifted_line.qrl:4:1:   and so: cell 003 cannot be reached from cell 001 facing north",
          "shifted_line.qrl: 1 error, 0 warnings, 0 notes; no way to the exit"},
         1},
        // Two links run together: the game happens to read them right, so nothing follows.
        {"run_together.qrl",
         {"run_together.qrl:3:9: warning: a single blank belongs here, after the north link, but "
          "\"0\" stands there, so the fields after it are read out of place; write the line as "
          "002: 003 001 000 004 0000 0",
          "run_together.qrl: 0 errors, 1 warning, 0 notes; the exit is 3 keys from the start"},
         0},
        // Four digits in one field: no guess at what was meant fits, so nothing is folded.
        {"missing_blank.qrl",
         {"missing_blank.qrl:2:6: note: the passage north to cell 002 is one-way: cell 002 has "
          "no south link back to cell 001",
          "missing_blank.qrl:3:9: warning: a single blank belongs here, after the north link, "
          "but \"0\" stands there, so the fields after it are read out of place; write the "
          "fields in the columns of the format table",
          "missing_blank.qrl: 0 errors, 1 warning, 1 note; the exit is 3 keys from the start"},
         0},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        ShellRun run = runCheck(c.fixture);
        // In short_field.qrl the field "4 0" is read as 40, so the link goes to cell 040 and cell
        // 004 is cut off. The comparison requires that chain to come in this order, cause first.
        EXPECT_EQ(run.output, joined(c.lines));
        // The cause alone decides the status: an unreachable cell leaves short_field.qrl at 0,
        // while the error in shifted_line.qrl gives 1.
        EXPECT_EQ(run.status, c.status);
    }
}

// The README's rules each have their report: a comma in a note line, more than one exit,
// and many line feeds alone told once with their number.
TEST(CheckTool, TheReadmesRulesHaveTheirReports) {
    const std::vector<ReportCase> cases = {
        {"comma_note.qrl",
         "comma_note.qrl:2:7: note: a comma in this note line splits it into two items; "
         "harmless here, but a comma in the wrong place breaks a maze",
         "0 errors, 0 warnings, 1 note; " + winnable, 0},
        {"comma_note_key.qrl",
         "comma_note_key.qrl:2:5: error: a comma in this note line makes the text after it an "
         "item of its own, and it begins like the record of cell 003; remove the comma\n"
         "comma_note_key.qrl:3:1:   and so: no way leads from cell 001 facing north to the exit "
         "under the game's movement rules\n"
         "comma_note_key.qrl:4:6:   and so: the passage north to cell 003 is one-way: cell 003 "
         "has no south link back to cell 002\n"
         "comma_note_key.qrl:6:1:   and so: cell 004 cannot be reached from cell 001 facing "
         "north\n"
         "comma_note_key.qrl:6:10:   and so: the passage south to cell 003 is one-way: cell 003 "
         "has no north link back to cell 004\n"
         "comma_note_key.qrl:7:1:   and so: a second record for cell 003: the game always reads "
         "the one on line 2 and never this one",
         "1 error, 0 warnings, 0 notes; no way to the exit", 1},
        {"comma_note_quote.qrl",
         "comma_note_quote.qrl:2:5: warning: a comma in this note line makes the text after it "
         "an item of its own, and it begins with a double quote; remove the comma\n"
         "comma_note_quote.qrl:2:6:   and so: this item begins with a double quote, so it runs "
         "on across line ends to the next double quote (line 4) and hides the record of cell "
         "002",
         "0 errors, 1 warning, 0 notes; the exit is 4 keys from the start", 0},
        {"two_exits.qrl",
         "two_exits.qrl:3:27: note: play reaches this exit as well as the one of cell 001: the "
         "maze plays, but one exit is the rule for a clear goal",
         "0 errors, 0 warnings, 1 note; the exit is 2 keys from the start", 0},
        {"door_and_exit.qrl",
         "door_and_exit.qrl:4:27: note: the exit in the east wall is never used: the door in the "
         "same wall comes first",
         "0 errors, 0 warnings, 1 note; the exit is 6 keys from the start", 0},
        {"key_four_digits.qrl",
         "key_four_digits.qrl:7:1: warning: the key \"0006:\" has more than three digits: the "
         "game looks cells up by three digits and a colon and never finds this record; write "
         "006:",
         "0 errors, 1 warning, 0 notes; " + winnable, 0},
        {"lone_lf_many.qrl",
         "lone_lf_many.qrl:2:28: warning: this line ends with a line feed alone, which the game "
         "does not take for a line end: it runs the line together with the next (2 more lines "
         "end the same way); " +
             crLfFix,
         "0 errors, 1 warning, 0 notes; the exit is 1 key from the start", 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        ShellRun run = runCheck(c.fixture);
        // A report with consequences goes in as one element; the line ends inside it make it
        // several lines of output.
        EXPECT_EQ(run.output, joined({c.report, std::string(c.fixture) + ": " + c.summary}));
        EXPECT_EQ(run.status, c.status);
    }
}

// The scale is 0 for mazes with at most warnings and notes, 1 for an error in a maze, and 2 for a
// file that cannot be read or no file at all.
TEST(CheckTool, ExitStatusIsTheWorstOfItsFiles) {
    struct StatusCase {
        const char* arguments;
        int status;
    };
    // In the case of three files the unreadable one stands in the middle, between a file worth 1
    // and a file worth 0. A status taken from the first or the last file alone would therefore
    // fail. The last case runs the program with no arguments.
    for (const StatusCase& c : std::vector<StatusCase>{
             {"clean.qrl", 0},
             {"clean.qrl one_way.qrl unreachable.qrl", 0},
             {"clean.qrl no_way_out.qrl", 1},
             {"no_such_maze.qrl", 2},
             {"no_way_out.qrl no_such_maze.qrl clean.qrl", 2},
             {"", 2},
         }) {
        SCOPED_TRACE(c.arguments);
        // Only the status is compared, so changes to the wording of reports leave this test alone.
        EXPECT_EQ(runCheck(c.arguments).status, c.status);
    }
}

// The dot is the fixture folder itself, which exists but is no file to read, so its message must
// differ from that for a missing name.
TEST(CheckTool, AFileThatCannotBeReadIsSaidSo) {
    ShellRun run = runCheck("no_such_maze.qrl .");
    // A file that cannot be read gets no summary line, and the failure of the first name does not
    // keep the second from being tried.
    EXPECT_EQ(run.output, joined({"no_such_maze.qrl: error: the file cannot be read: File not "
                                  "found",
                                  ".: error: the file cannot be read: Path/File access error"}));
}

}  // namespace
