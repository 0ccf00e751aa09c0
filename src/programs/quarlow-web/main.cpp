// The game on a web page: the same game as the window's, run again each time the player asks
// to play again.

#include <cstdio>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/program_exit.h"
#include "game/game.h"
#include "platform/web/web_platform.h"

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
        platform.awaitPlayAgain(status, quarlow::endingWord(status, false));
    }
}
