/*
 * Runs tables of controller input through two translations: a button to a key-down event or to
 * nothing, and a left stick position to one letter or 0. A traced label names the row that fails.
 */
#include "platform/sdl/gamepad.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarlow {
namespace {

TEST(Gamepad, ButtonsGiveTheGamesKeys) {
    struct ButtonCase {
        SDL_GameControllerButton button;
        std::optional<KeyEntry> entry;
    };
    const std::vector<ButtonCase> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyEntry::character('w')},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyEntry::character('a')},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyEntry::character('s')},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyEntry::character('d')},
        {SDL_CONTROLLER_BUTTON_B, KeyEntry::character('q')},
        {SDL_CONTROLLER_BUTTON_BACK, KeyEntry::character('q')},
        {SDL_CONTROLLER_BUTTON_A, KeyEntry::character(13)},
        {SDL_CONTROLLER_BUTTON_START, KeyEntry::character(13)},
        {SDL_CONTROLLER_BUTTON_X, std::nullopt},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, std::nullopt},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        std::optional<PlatformEvent> event = gamepadButtonEvent(c.button);
        // Presence is compared for every row, so a button without a key must give no event at all;
        // the event is read only where there is one.
        EXPECT_EQ(event.has_value(), c.entry.has_value());
        if (event) {
            EXPECT_EQ(event->kind, PlatformEvent::Kind::KeyDown);
            EXPECT_EQ(event->entry, c.entry);
        }
    }
}

TEST(Gamepad, TheLeftStickPointsPastHalfWay) {
    struct StickCase {
        int x, y;
        char key;
    };
    // 16383 on both axes is still the quiet middle. Past it the larger distance decides: 20000
    // right and 30000 up gives w, as negative y is up.
    const std::vector<StickCase> cases = {
        {0, 0, 0},
        {16383, -16383, 0},
        {0, -32768, 'w'},
        {0, 32767, 's'},
        {-20000, 0, 'a'},
        {20000, 0, 'd'},
        {20000, -30000, 'w'},  // the farther axis wins
        {-30000, 20000, 'a'},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(gamepadStickKey(c.x, c.y), c.key);
    }
}

}  // namespace
}  // namespace quarlow
