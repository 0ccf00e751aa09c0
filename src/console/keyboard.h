#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "seam/platform.h"

namespace quarlow {

// Typed keys not yet read, oldest first. It holds at most this many; a key typed while it is
// full is dropped. Ctrl+Break enters as code 0 with scan code 0.
constexpr std::size_t keyboardQueueCapacity = 15;
const std::deque<KeyEntry>& keyboardQueue();
// Empties the queue, keys that have arrived but were not yet collected included (also those
// a back end kept while the queue had no room for them).
void discardWaitingKeys();

// Takes every event that has already arrived into the queue, without waiting. A quit event
// among them ends the program (see waitForKeyPress).
void collectArrivedKeys();

// Takes the oldest key out of the queue, waiting for one when none is waiting.
KeyEntry waitForKey();

// Collects what has arrived, shows the screen, then blocks until the next key-down and
// collects it into the queue too: keys already waiting do not end the wait and nothing is
// taken out of the queue. A quit event (the window closed) ends the program at once with
// exit status 0, or, while the end notice waits, as that ending would.
void waitForKeyPress();

// The oldest waiting key as text: one character, code 0 and the scan code for an extended
// key, or empty when no key is waiting (never waits).
std::string readKey();

// A copy with a..z made capitals; every other code unchanged.
std::string upperCase(std::string_view text);

}  // namespace quarlow
