/*
 * Checks how `webKeyAction` turns a browser key-down, given as the typed text, the physical key's
 * code and modifier flags, into a `WebKeyAction`. The result has two independent parts: an
 * optional `PlatformEvent` for the game and a flag that asks to toggle full screen. The first test
 * walks a table in which each key must give an event and leave the flag unset; the second covers
 * keys that must give no event.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "seam/scan_codes.h"

namespace quarlow {

namespace {

// Modifier flags left out of a row count as not held; the first is Ctrl, the second Alt. With Ctrl
// a letter becomes its place in the alphabet, whatever its case: R gives 18. The Cyrillic row
// gives 3 because `KeyC` stands in when the typed text is no Latin letter. Typed text still wins
// in other rows: `Numpad7` gives '7' or Home depending on it.
TEST(WebKeys, EventOfEachKeyDown) {
    struct {
        WebKey key;
        PlatformEvent event;
    } cases[] = {
        // Typed characters as the layout gives them, Latin-1 ones included.
        {{"w", "KeyW"}, PlatformEvent::character('w')},
        {{"W", "KeyW"}, PlatformEvent::character('W')},
        {{" ", "Space"}, PlatformEvent::character(' ')},
        {{"é", "Digit2"}, PlatformEvent::character(0xE9)},
        {{"ÿ", "KeyY"}, PlatformEvent::character(0xFF)},
        {{"@", "KeyQ", true, true}, PlatformEvent::character('@')},  // AltGr on some systems
        {{"7", "Numpad7"}, PlatformEvent::character('7')},
        // The editing keys, Ctrl variants and the function keys.
        {{"Enter", "Enter"}, PlatformEvent::character(13)},
        {{"Enter", "NumpadEnter"}, PlatformEvent::character(13)},
        {{"Backspace", "Backspace"}, PlatformEvent::character(8)},
        {{"Tab", "Tab"}, PlatformEvent::character(9)},
        {{"Escape", "Escape"}, PlatformEvent::character(27)},
        {{"ArrowLeft", "ArrowLeft"}, PlatformEvent::extended(scan::left)},
        {{"ArrowLeft", "ArrowLeft", true}, PlatformEvent::extended(scan::ctrlLeft)},
        {{"ArrowUp", "ArrowUp", true}, PlatformEvent::extended(scan::up)},
        {{"Home", "Numpad7"}, PlatformEvent::extended(scan::home)},
        {{"End", "End", true}, PlatformEvent::extended(scan::ctrlEnd)},
        {{"PageUp", "PageUp", true}, PlatformEvent::extended(scan::ctrlPageUp)},
        {{"Delete", "Delete"}, PlatformEvent::extended(scan::del)},
        {{"Insert", "Insert"}, PlatformEvent::extended(scan::insert)},
        {{"F1", "F1"}, PlatformEvent::extended(scan::f1)},
        {{"F10", "F10"}, PlatformEvent::extended(scan::f10)},
        {{"F12", "F12"}, PlatformEvent::extended(scan::f12)},
        // Control characters, the break and Alt letters.
        {{"c", "KeyC", true}, PlatformEvent::character(3)},
        {{"R", "KeyR", true}, PlatformEvent::character(18)},
        {{"с", "KeyC", true}, PlatformEvent::character(3)},  // a Cyrillic layout
        {{"\\", "Backslash", true}, PlatformEvent::character(28)},
        {{"]", "BracketRight", true}, PlatformEvent::character(29)},
        {{"Pause", "Pause", true}, PlatformEvent::breakKey()},
        {{"Cancel", "Pause", true}, PlatformEvent::breakKey()},
        {{"x", "KeyX", false, true}, PlatformEvent::extended(scan::altLetter('x'))},
        {{"x", "KeyX", true, true}, PlatformEvent::extended(scan::altLetter('x'))},
        {{"å", "KeyA", false, true}, PlatformEvent::character(0xE5)},  // Alt types it
        {{"≈", "KeyX", false, true}, PlatformEvent::uncodableCharacter()},
        // Keys that type nothing still count as key-downs.
        {{"Shift", "ShiftLeft"}, PlatformEvent::keyDown(std::nullopt)},
        {{"€", "Digit4"}, PlatformEvent::uncodableCharacter()},
        {{"Dead", "BracketLeft"}, PlatformEvent::keyDown(std::nullopt)},
        {{"€", "KeyE", true, true}, PlatformEvent::uncodableCharacter()},
        {{"F13", "F13"}, PlatformEvent::keyDown(std::nullopt)},
    };
    for (const auto& c : cases) {
        WebKeyAction action = webKeyAction(c.key);
        // Has to be an ASSERT: the next lines dereference the event, which is undefined behaviour
        // on an empty optional. A failure here also ends the test, so later rows go unchecked.
        ASSERT_TRUE(action.event.has_value()) << c.key.key;
        EXPECT_EQ(action.event->kind, c.event.kind) << c.key.key;
        // For Shift, Dead and F13 the expected entry is itself empty: an event must exist, yet
        // carry no key.
        EXPECT_EQ(action.event->entry, c.event.entry) << c.key.key;
        EXPECT_FALSE(action.toggleFullScreen) << c.key.key;
    }
}

TEST(WebKeys, FullScreenKeysAndSystemKeysNeverReachTheGame) {
    // Alt makes the difference for Enter: the table above expects plain Enter to give character
    // 13. Ctrl held along with Alt doesn't cancel the toggle.
    for (WebKey key : {WebKey{"F11", "F11"}, WebKey{"Enter", "Enter", false, true},
                       WebKey{"Enter", "NumpadEnter", true, true}}) {
        WebKeyAction action = webKeyAction(key);
        EXPECT_TRUE(action.toggleFullScreen) << key.key;
        EXPECT_FALSE(action.event.has_value()) << key.key;
    }
    // The fifth field alone is set here. Unlike Shift, which still yields a key-down, this
    // combination must yield neither an event nor a toggle.
    WebKeyAction system = webKeyAction({"r", "KeyR", false, false, true});
    EXPECT_FALSE(system.event.has_value());
    EXPECT_FALSE(system.toggleFullScreen);
}

}  // namespace

}  // namespace quarlow
