#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace quarlow {

// Typed keys not yet read, oldest first. It holds at most this many; a key typed while it is
// full is dropped.
constexpr std::size_t keyboardQueueCapacity = 15;
const std::deque<KeyEntry>& keyboardQueue();
void discardWaitingKeys();

// Takes every event that has already arrived into the queue, without waiting.
void collectArrivedKeys();

// The next key-down event, after collecting it into the queue. A quit event ends the program.
// Shows the screen before it blocks.
PlatformEvent nextKeyDown();

// Waits for a key-down that happens after the call; keys already waiting do not end it and
// nothing is taken out of the queue.
void waitForKeyPress();

// The oldest waiting key as text: one character, code 0 and the scan code for an extended
// key, or empty when no key is waiting (never waits).
std::string readKey();

// A copy with a..z made capitals; every other code unchanged.
std::string upperCase(std::string_view text);

}  // namespace quarlow
