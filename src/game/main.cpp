/*
 * Attaches the chosen platform first, then runs the game, which never returns.
 */
#include "game/game.h"
#include "platform/platform_choice.h"

int main() {
    quarlow::attachPlatform(quarlow::choosePlatform());
    quarlow::runGame();
}
