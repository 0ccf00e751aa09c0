#include "game/game.h"

#include <new>
#include <string_view>

#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text.h"
#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "view/corridor_view.h"

namespace quarlow {

namespace {

constexpr std::string_view title = QUARLOW_TITLE;
constexpr std::string_view creditLine = "By the Quarlow crew. Keys: W A S D Q";
constexpr std::string_view mazePrompt = "What maze should I load? ";
constexpr std::string_view mazeNotFound = "Maze not found. Quitting...";
constexpr std::string_view notAMaze = "File is not a maze. Quitting...";

GameState state;

[[noreturn]] void winSequence() {
    clearScreen();
    printLine("You have found the exit.");
    printLine("Congratulations!");
    printLine("Press any key to exit...");
    waitForKeyPress();
    endProgram(0);
}

// Facing an open wall the player walks through it, whatever door or exit that wall holds.
// Facing a closed wall (the view is then one cell deep and its deepest cell is the player's
// own), its door comes before its exit.
void stepForward(const CorridorView& view, const RelativeLinks& links) {
    const CellRecord& cell = view.deepestCell;
    if (view.viewDepth == 1 && cell.doorSide == state.facing) {
        state.currentCell = cell.doorTarget;
    } else if (view.viewDepth == 1 && cell.exitSide == state.facing) {
        winSequence();
    } else if (links.ahead != 0) {
        state.currentCell = links.ahead;
    }
}

void applyKey(const std::string& key, const CorridorView& view, const RelativeLinks& links) {
    if (key == "A") {
        ++state.facing;
    }
    if (key == "D") {
        --state.facing;
    }
    if (state.facing > 4) {
        state.facing = 1;
    }
    if (state.facing < 1) {
        state.facing = 4;
    }
    if (key == "Q") {
        endProgram(0);
    }
    if (key == "W") {
        stepForward(view, links);
    }
    // A step back keeps the facing and never uses a door or the exit.
    if (key == "S" && links.behind != 0) {
        state.currentCell = links.behind;
    }
}

// Loads the maze and runs the turn loop until the program ends. Every turn draws the view
// afresh and looks the current cell up again: nothing read from the maze is kept.
[[noreturn]] void playMaze() {
    MazeFile maze = openMazeFile("./MAZES/" + state.mazeName + ".qrl");
    if (!itemIs(readMazeItem(maze), "[MAZE]")) {
        printLine(notAMaze);
        endProgram(1, notAMaze);
    }
    state.currentCell = 1;
    state.facing = 1;
    for (;;) {
        clearScreen();
        CorridorView view = drawCorridorView(maze, state.currentCell, state.facing);
        RelativeLinks links = relativeLinks(lookupCell(maze, state.currentCell), state.facing);
        waitForKeyPress();
        applyKey(upperCase(readKey()), view, links);
    }
}

[[noreturn]] void quitWithMazeNotFound() {
    printLine(mazeNotFound);
    endProgram(1, mazeNotFound);
}

}  // namespace

const GameState& gameState() {
    return state;
}

void runGame() {
    state = GameState{};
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
