/*
 * Feeds scripted keys through the headless platform and checks what waiting and reading make of
 * them. Keys from typeAhead have already arrived when the code under test runs, while those from
 * press come only during a wait, and the difference decides whether waitForKeyPress ends. Both
 * kinds pass through the keyboard queue, from which readKey takes them.
 */
#include <string>
#include <vector>

#include "console_fixture.h"
#include "seam/scan_codes.h"

namespace quarlow {
namespace {

using KeyboardTest = ConsoleTest;

std::vector<std::string> readAllKeys() {
    std::vector<std::string> keys;
    // An empty string can also mean an unknown key, so reading goes on while the queue still holds
    // something. An unknown key in last place ends the loop without being listed.
    for (std::string key = readKey(); !keyboardQueue().empty() || !key.empty(); key = readKey()) {
        keys.push_back(key);
    }
    return keys;
}

TEST_F(KeyboardTest, WaitForKeyPressIgnoresKeysAlreadyWaitingAndTakesNothing) {
    platform.typeAhead({'a', 0});
    collectArrivedKeys();          // in the queue
    platform.typeAhead({'b', 0});  // arrived, not yet collected
    platform.press({'x', 0});
    waitForKeyPress();
    EXPECT_EQ(readAllKeys(), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_GE(platform.presentCount, 1);
}

TEST_F(KeyboardTest, WaitForKeyPressDoesNotEndWithoutANewKey) {
    platform.typeAhead({'a', 0});
    // The headless platform throws once a wait finds no scripted key left, which turns an endless
    // wait into a result that can be checked.
    EXPECT_THROW(waitForKeyPress(), KeysExhausted);
}

TEST_F(KeyboardTest, ShiftAloneEndsTheWaitAndTypesNothing) {
    platform.pressModifier();
    waitForKeyPress();
    EXPECT_EQ(readKey(), "");

    platform.typeAhead({'w', 0});
    platform.pressModifier();
    waitForKeyPress();
    EXPECT_EQ(readKey(), "w");
    EXPECT_EQ(readKey(), "");
}

TEST_F(KeyboardTest, ClosingTheWindowWhileWaitingEndsTheProgramWithStatus0) {
    platform.pressQuit();
    try {
        waitForKeyPress();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    EXPECT_FALSE(platform.displayOpen);
    EXPECT_FALSE(graphicsModeSet());
    EXPECT_EQ(platform.errorText, "");
}

struct ReadKeyCase {
    KeyEntry typed;
    std::string text;
};

TEST_F(KeyboardTest, ReadKeyGivesOneCharacterTwoForExtendedKeysAndEmptyForUnknownOnes) {
    // The braces in std::string{'\0', 72} make a string of two characters, a zero and the scan
    // code; parentheses would mean zero copies of character 72.
    const std::vector<ReadKeyCase> cases = {
        {{'a', 0}, "a"},
        {{13, 28}, "\r"},
        {{27, 0}, "\x1b"},
        {{8, 0}, "\b"},
        {{255, 0}, "\xff"},
        {{0, scan::up}, std::string{'\0', 72}},
        {{0, scan::f1}, std::string{'\0', 59}},
        {{0, scan::ctrlEnd}, std::string{'\0', 117}},
        {{0, scan::altLetter('x')}, std::string{'\0', 45}},
        {{0, 0}, ""},    // Ctrl+Break
        {{0, 1}, ""},    // unknown
        {{0, 200}, ""},  // unknown
    };
    for (const auto& c : cases) {
        platform.typeAhead(c.typed);
        EXPECT_EQ(readKey(), c.text) << int(c.typed.code) << "/" << int(c.typed.scan);
        EXPECT_TRUE(keyboardQueue().empty()) << "taken out all the same";
    }
}

TEST_F(KeyboardTest, ReadKeyNeverWaits) {
    EXPECT_EQ(readKey(), "");  // a wait would throw KeysExhausted
    EXPECT_EQ(platform.presentCount, 0);
}

TEST_F(KeyboardTest, QueueKeepsFifteenKeysAndDropsTheRest) {
    // Seventeen letters for fifteen places: the newest, p and q, are lost and the oldest stay.
    for (char c : std::string("abcdefghijklmnopq")) {
        platform.typeAhead({static_cast<std::uint8_t>(c), 0});
    }
    collectArrivedKeys();
    EXPECT_EQ(keyboardQueue().size(), keyboardQueueCapacity);
    std::string read;
    for (const auto& key : readAllKeys()) {
        read += key;
    }
    EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(KeyboardTest, BreakAndTypedKeysKeepTheirOrder) {
    platform.typeAhead({'a', 0});
    platform.pressBreak();
    platform.typeAhead({'b', 0});
    waitForKeyPress();
    // The break comes during the wait and enters the queue as {0, 0}, behind both typed keys,
    // although b was typed after pressBreak.
    EXPECT_EQ(keyboardQueue(), (std::deque<KeyEntry>{{'a', 0}, {'b', 0}, {0, 0}}));
}

// The characters ` { @ [ are the direct neighbours of a, z, A and Z, so a range one too wide shows
// up. Codes from 128 up and the two-character strings of extended keys must pass unchanged.
TEST(UpperCase, CapitalisesOnlyTheSmallLettersAToZ) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"w", "W"},
        {"1", "1"},
        {"", ""},
        {"azAZ", "AZAZ"},
        {"`{@[", "`{@["},
        {"\xe0\xff\x80", "\xe0\xff\x80"},
        {std::string{'\0', 72}, std::string{'\0', 72}},
    };
    for (const auto& [text, upper] : cases) {
        EXPECT_EQ(upperCase(text), upper) << text;
    }
}

}  // namespace
}  // namespace quarlow
