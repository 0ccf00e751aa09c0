#include "console/platform_choice.h"
#include "game/game.h"

int main() {
    quarlow::attachPlatform(quarlow::choosePlatform());
    quarlow::runGame();
}
