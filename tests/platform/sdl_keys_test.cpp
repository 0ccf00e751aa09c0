/*
 * Runs key codes, modifier bits and the UTF-8 text that came with them through the translation to
 * the console's key events, and checks which keys the window keeps for itself. Where text counts
 * it decides the character, so the keyboard layout is respected; Ctrl and the left Alt with a
 * letter go by the key instead. Keys without a character give scan codes. The translation and the
 * window's own check are separate calls, each tested by a table or by single expectations.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "seam/scan_codes.h"

namespace quarlow {
namespace {

// One key press and the event it must become. typed is empty where the press brought no text, and
// entry is nullopt where nothing is to be queued. kind has a default because only the Ctrl+Break
// row differs.
struct KeyCase {
    const char* what;
    SDL_Keycode key;
    std::uint16_t modifiers;
    std::string typed;
    std::optional<KeyEntry> entry;
    PlatformEvent::Kind kind = PlatformEvent::Kind::KeyDown;
};

using Kind = PlatformEvent::Kind;
// Short names for the tables: character takes a character code, extended a scan code for keys that
// have none.
constexpr auto character = KeyEntry::character;
constexpr auto extended = KeyEntry::extended;

// Ctrl with a letter gives its place in the alphabet: A is 1, C is 3 and Z is 26, while H is 8,
// the same code as Backspace. The left Alt with a letter gives a scan code, 16 for Q; the right
// Alt leaves the text in charge, so Q with the text @ gives @. A keypad key goes by Num Lock: 8 is
// either the digit or Up.
TEST(SdlKeys, OneKeyDownGivesItsQueueEntry) {
    // Text is decoded before it is compared with code 255. The bytes C3 B6 give 3 * 64 + 54 = 246,
    // which fits; E2 82 AC give 8364, which does not and becomes the uncodable entry.
    const std::vector<KeyCase> cases = {
        {"letter", SDLK_a, KMOD_NONE, "a", character('a')},
        {"letter with Shift", SDLK_a, KMOD_LSHIFT, "A", character('A')},
        {"the layout's character wins over the key's name", SDLK_q, KMOD_NONE, "a", character('a')},
        {"a Latin-1 letter of another layout", SDLK_SEMICOLON, KMOD_NONE, "\xC3\xB6",
         character(246)},
        {"a character beyond code 255", SDLK_e, KMOD_RALT, "\xE2\x82\xAC",
         KeyEntry::extended(scan::uncodable)},
        {"blank", SDLK_SPACE, KMOD_NONE, " ", character(32)},
        {"digit", SDLK_1, KMOD_NONE, "1", character('1')},
        {"Enter", SDLK_RETURN, KMOD_NONE, "", character(13)},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, "", character(13)},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "", character(8)},
        {"Tab", SDLK_TAB, KMOD_NONE, "", character(9)},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, "", character(27)},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, "", character(1)},
        {"Ctrl+C", SDLK_c, KMOD_RCTRL, "", character(3)},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "", character(26)},
        {"Ctrl+letter ignores any text the layout sent along", SDLK_h, KMOD_LCTRL, "h",
         character(8)},
        {"Ctrl+backslash", SDLK_BACKSLASH, KMOD_LCTRL, "", character(28)},
        {"Ctrl+right bracket", SDLK_RIGHTBRACKET, KMOD_LCTRL, "", character(29)},
        {"Ctrl+Break", SDLK_PAUSE, KMOD_LCTRL, "", std::nullopt, Kind::Break},
        {"Pause alone", SDLK_PAUSE, KMOD_NONE, "", std::nullopt},
        {"Up", SDLK_UP, KMOD_NONE, "", extended(72)},
        {"Up with Shift", SDLK_UP, KMOD_LSHIFT, "", extended(72)},
        {"Down", SDLK_DOWN, KMOD_NONE, "", extended(scan::down)},
        {"Left", SDLK_LEFT, KMOD_NONE, "", extended(scan::left)},
        {"Right", SDLK_RIGHT, KMOD_NONE, "", extended(scan::right)},
        {"Home", SDLK_HOME, KMOD_NONE, "", extended(scan::home)},
        {"End", SDLK_END, KMOD_NONE, "", extended(scan::end)},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, "", extended(scan::pageUp)},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, "", extended(scan::pageDown)},
        {"Insert", SDLK_INSERT, KMOD_NONE, "", extended(scan::insert)},
        {"Delete", SDLK_DELETE, KMOD_NONE, "", extended(scan::del)},
        {"F1", SDLK_F1, KMOD_NONE, "", extended(59)},
        {"F10", SDLK_F10, KMOD_NONE, "", extended(scan::f10)},
        {"F12", SDLK_F12, KMOD_NONE, "", extended(scan::f12)},
        {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, "", extended(scan::ctrlLeft)},
        {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, "", extended(scan::ctrlRight)},
        {"Ctrl+Up is Up", SDLK_UP, KMOD_LCTRL, "", extended(scan::up)},
        {"Ctrl+Down is Down", SDLK_DOWN, KMOD_LCTRL, "", extended(scan::down)},
        {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, "", extended(scan::ctrlHome)},
        {"Ctrl+End", SDLK_END, KMOD_LCTRL, "", extended(scan::ctrlEnd)},
        {"Ctrl+Page Up", SDLK_PAGEUP, KMOD_LCTRL, "", extended(scan::ctrlPageUp)},
        {"Ctrl+Page Down", SDLK_PAGEDOWN, KMOD_LCTRL, "", extended(scan::ctrlPageDown)},
        {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, "", extended(scan::up)},
        {"keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM, "8", character('8')},
        {"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, "", extended(scan::del)},
        {"Alt+X", SDLK_x, KMOD_LALT, "x", extended(scan::altLetter('X'))},
        {"Alt+Q without text", SDLK_q, KMOD_LALT, "", extended(16)},
        {"Alt+Shift+A", SDLK_a, KMOD_LALT | KMOD_LSHIFT, "A", extended(30)},
        {"the Alt key that types other characters", SDLK_q, KMOD_RALT, "@", character('@')},
        {"Alt with a digit types it", SDLK_1, KMOD_LALT, "1", character('1')},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, "", std::nullopt},
        {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, "", std::nullopt},
        {"Caps Lock", SDLK_CAPSLOCK, KMOD_CAPS, "", std::nullopt},
        {"a key the console has no code for", SDLK_PRINTSCREEN, KMOD_NONE, "", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlatformEvent> events = sdlKeyDownEvents(c.key, c.modifiers, c.typed);
        // A key that queues nothing still gives one event: Shift alone is a key-down without an
        // entry. The assertion stops the test before events[0] is read from an empty list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, c.kind);
        EXPECT_EQ(events[0].entry, c.entry);
    }
}

// C2 B4 is a single character, code 0xB4, so three bytes make two events, in the order of the
// text. A dead accent followed by a letter it cannot join types such a pair.
TEST(SdlKeys, TextOfSeveralCharactersGivesAKeyDownForEach) {
    const std::vector<PlatformEvent> events = sdlKeyDownEvents(SDLK_e, KMOD_NONE, "\xC2\xB4x");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].entry, character(0xB4));
    EXPECT_EQ(events[1].entry, character('x'));
    // A character beyond the 8-bit codes is handed on, to be refused where it is typed.
    EXPECT_EQ(sdlTextEvents("a\xE6\x97\xA5"),
              (std::vector{PlatformEvent::character('a'), PlatformEvent::uncodableCharacter()}));
}

// The right Alt counts here too, although with a letter it types characters.
TEST(SdlKeys, AltEnterAndF11BelongToTheWindow) {
    EXPECT_TRUE(sdlTogglesFullScreen(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(sdlTogglesFullScreen(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_TRUE(sdlTogglesFullScreen(SDLK_F11, KMOD_NONE));
    // Neither half of the combination is enough: Enter needs Alt, Ctrl does not replace it, and
    // Alt with another key stays with the game.
    EXPECT_FALSE(sdlTogglesFullScreen(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(sdlTogglesFullScreen(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(sdlTogglesFullScreen(SDLK_x, KMOD_LALT));
    EXPECT_FALSE(sdlTogglesFullScreen(SDLK_F12, KMOD_NONE));
}

// The window's own keys, and a sample of the keys the game and the line editor read, which
// must stay theirs.
TEST(SdlKeys, TheWindowTakesOnlyKeysTheGameLeavesUnused) {
    // Hides the outer KeyCase within this test; here a press is matched with its taker, not with
    // an event.
    struct KeyCase {
        SDL_Keycode key;
        std::uint16_t modifiers;
        // Game means that the window leaves the key alone.
        WindowKey taken;
    };
    // F12 is taken here, yet sdlKeyDownEvents has a scan code for it as well. Keeping such a key
    // from the game therefore depends on asking sdlWindowKey first.
    const std::vector<KeyCase> cases = {
        {SDLK_F11, KMOD_NONE, WindowKey::FullScreen},
        {SDLK_RETURN, KMOD_LALT, WindowKey::FullScreen},
        {SDLK_F9, KMOD_NONE, WindowKey::Scaling},
        {SDLK_F12, KMOD_NONE, WindowKey::Screenshot},
        {SDLK_RETURN, KMOD_NONE, WindowKey::Game},
        {SDLK_w, KMOD_NONE, WindowKey::Game},
        {SDLK_q, KMOD_LSHIFT, WindowKey::Game},
        {SDLK_c, KMOD_LCTRL, WindowKey::Game},
        {SDLK_PAUSE, KMOD_LCTRL, WindowKey::Game},
        {SDLK_LEFT, KMOD_LCTRL, WindowKey::Game},
        {SDLK_INSERT, KMOD_NONE, WindowKey::Game},
        {SDLK_DELETE, KMOD_NONE, WindowKey::Game},
        {SDLK_ESCAPE, KMOD_NONE, WindowKey::Game},
        {SDLK_BACKSPACE, KMOD_NONE, WindowKey::Game},
        {SDLK_TAB, KMOD_NONE, WindowKey::Game},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(sdlWindowKey(c.key, c.modifiers), c.taken);
    }
}

}  // namespace
}  // namespace quarlow
