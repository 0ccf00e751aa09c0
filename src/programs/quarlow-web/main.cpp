// The game on a web page: the same game as the window's, run again each time the player asks
// to play again.

#include <cstdio>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/program_exit.h"
#include "game/game.h"
#include "platform/web/web_platform.h"

namespace {

// The word for how the run ended that the page turns into the player's words: the game's own
// endings by the game's state, the console's by the status (of them only the break at the
// prompt ends with 0).
const char* endingWord(int status) {
    switch (quarlow::gameState().ending) {
        case quarlow::Ending::Won:
            return "exit";
        case quarlow::Ending::Quit:
            return "quit";
        case quarlow::Ending::NotAMaze:
            return "not-a-maze";
        case quarlow::Ending::MazeNotFound:
            return "maze-not-found";
        case quarlow::Ending::None:
            break;
    }
    return status == 0 ? "break" : "failure";
}

}  // namespace

int main() {
    static quarlow::WebPlatform platform;
    quarlow::attachPlatform(platform);
    platform.listen();
    for (;;) {
        int status = 0;
        // A page cannot end its process: a run that ends unwinds to here, which shows how it
        // ended and offers to play again.
        try {
            quarlow::discardWaitingKeys();
            quarlow::runGame();
        } catch (const quarlow::ProgramEnded& ended) {
            status = ended.status;
        }
        std::fflush(nullptr);
        platform.awaitPlayAgain(status, endingWord(status));
    }
}
