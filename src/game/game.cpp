#include "game/game.h"

#include <new>
#include <optional>
#include <string_view>

#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/phrases.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/words.h"
#include "failure/failure.h"
#include "game/maze_not_found.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze/maze_header.h"
#include "maze/moves.h"
#include "text_codes/text_codes.h"
#include "view/corridor_view.h"
#include "view/view_words.h"

namespace quarlow {

namespace {

constexpr std::string_view title = QUARLOW_TITLE;
constexpr std::string_view creditLine = "By the Quarlow crew. Keys: W A S D Q";
constexpr std::string_view mazePrompt = "What maze should I load? ";
constexpr std::string_view mazeNotFound = "Maze not found. Quitting...";
constexpr std::string_view notAMaze = "File is not a maze. Quitting...";

GameState state;
void (*mazeOpeningWatcher)(const std::string&) = nullptr;

[[noreturn]] void winSequence() {
    state.ending = Ending::Won;
    clearScreen();
    printLine("You have found the exit.");
    printLine("Congratulations!");
    printLine("Press any key to exit...");
    waitForKeyPress();
    endProgram(0);
}

// Applies the key; a key that changes nothing gets its answer in words instead of the view's
// description again: "Wall." for a step that no wall lets through, "Nothing." for the rest.
std::optional<Phrase> applyKey(const std::string& key, const CorridorView& view,
                               const CellRecord& record) {
    if (key == "A") {
        state.facing = turnLeft(state.facing);
    }
    if (key == "D") {
        state.facing = turnRight(state.facing);
    }
    if (key == "Q") {
        state.ending = Ending::Quit;
        endProgram(0);
    }
    Step step;
    if (key == "W") {
        step = forwardStep(record, state.facing, view.viewDepth);
    }
    if (key == "S") {
        step = backwardStep(record, state.facing);
    }
    if (step.kind == StepKind::Exit) {
        winSequence();
    }
    if (step.kind == StepKind::Move) {
        state.currentCell = step.cell;
    }
    if (key == "A" || key == "D" || step.kind == StepKind::Move) {
        return std::nullopt;
    }
    return key == "W" || key == "S" ? Phrase::Wall : Phrase::Nothing;
}

// What standard error is told besides "Maze not found" when the maze could not be opened.
std::string notOpenedLine;

// The maze file at `path`. A failure to open it is noted for the error trap, which tells the
// player the file tried and the mazes there are.
MazeFile openedMaze(const std::string& path) {
    try {
        return openMazeFile(path);
    } catch (const Failure& failure) {
        notOpenedLine = mazeNotOpenedLine(path, failure.kind);
        throw;
    }
}

// Loads the maze and runs the turn loop until the program ends. Every turn draws the view
// afresh and looks the current cell up again: nothing read from the maze is kept.
[[noreturn]] void playMaze() {
    const std::string path = mazePathOf(state.mazeName);
    MazeFile maze = openedMaze(path);
    if (mazeOpeningWatcher != nullptr) {
        mazeOpeningWatcher(path);
    }
    if (!readMazeHeader(maze)) {
        state.ending = Ending::NotAMaze;
        printLine(notAMaze);
        endProgram(1, notAMaze);
    }
    state.currentCell = 1;
    state.facing = 1;
    std::optional<Phrase> answer;
    for (;;) {
        clearScreen();
        CorridorView view = drawCorridorView(maze, state.currentCell, state.facing);
        const std::string description = describeView(state.facing, view.pieces);
        if (answer) {
            sayWords(phrase(*answer));
            keepWords(description);
        } else {
            showWords(description);
        }
        CellRecord record = lookupCell(maze, state.currentCell);
        waitForKeyPress();
        const std::string key = upperCase(readKey());
        if (!key.empty()) {
            ++state.keysRead;
        }
        answer = applyKey(key, view, record);
    }
}

[[noreturn]] void quitWithMazeNotFound() {
    state.ending = Ending::MazeNotFound;
    printLine(mazeNotFound);
    endProgram(1, notOpenedLine.empty() ? std::string(mazeNotFound)
                                        : std::string(mazeNotFound) + "\n" + notOpenedLine);
}

}  // namespace

const char* endingWord(int status, bool closed) {
    switch (state.ending) {
        case Ending::Won:
            return "exit";
        case Ending::Quit:
            return "quit";
        case Ending::NotAMaze:
            return "not-a-maze";
        case Ending::MazeNotFound:
            return "maze-not-found";
        case Ending::None:
            break;
    }
    if (closed) {
        return "closed";
    }
    return status == 0 ? "break" : "failure";
}

std::string mazePathOf(const std::string& mazeName) {
    // A name typed with codes above 127 is opened as the system writes file names (UTF-8
    // where the locale says so), so that a maze it shows as café.qrl is found by typing café.
    return "./MAZES/" + systemTextOfCodes(mazeName, systemUsesUtf8()) + ".qrl";
}

const GameState& gameState() {
    return state;
}

void watchMazeOpening(void (*watcher)(const std::string& path)) {
    mazeOpeningWatcher = watcher;
}

void runGame() {
    state = GameState{};
    notOpenedLine.clear();
    try {
        setGraphicsMode();
        clearScreen();
        printLine(title);
        printLine(creditLine);
        state.mazeName = inputLine(mazePrompt);
    } catch (const Failure& failure) {
        reportUncaughtFailure(failure);
    } catch (const std::bad_alloc&) {
        reportUncaughtFailure(Failure(FailureKind::OutOfMemory));
    }
    // The error trap: once playMaze runs, every failure ends the game with the one message,
    // wherever it arose.
    try {
        playMaze();
    } catch (const Failure&) {
        quitWithMazeNotFound();
    } catch (const std::bad_alloc&) {
        quitWithMazeNotFound();
    }
}

}  // namespace quarlow
