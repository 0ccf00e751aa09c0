// The game on a web page: the same game as the window's, run again each time the player asks
// to play again.

#include "console/keyboard.h"
#include "console/program_end.h"
#include "game/game.h"
#include "platform/web/web_platform.h"

int main() {
    static quarlow::WebPlatform platform;
    quarlow::attachPlatform(platform);
    platform.listen();
    // The page stays, but the picture is the player's only view: a failure keeps its screen
    // until a key, as in the window.
    quarlow::holdFailingEndings(true);
    for (;;) {
        int status = 0;
        try {
            quarlow::discardWaitingKeys();
            quarlow::runGame();
        } catch (const quarlow::WebProgramEnded& ended) {
            status = ended.status;
        }
        platform.awaitPlayAgain(status, quarlow::gameState().exitFound);
    }
}
