#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "seam/platform.h"

namespace quarlow {

// The version of the replay format this game writes, and the newest it reads.
inline constexpr int replayFormatVersion = 1;

// Limits on a replay read from outside: its size and the length of each line.
inline constexpr std::size_t replayMaxBytes = 8 * 1024 * 1024;
inline constexpr std::size_t replayMaxLineLength = 300;

// One event the console took from the front end. `wait` is the number of the wait it fell into
// (the console's waits for a key-down counted from 1; 0 before the first). `look` is 0 for
// the event that ended that wait, and otherwise n for the event that the n-th look for arrived
// events after it gave (type-ahead, and the keys collected between waits).
struct ReplayEvent {
    std::int64_t milliseconds = 0;  // since the start of the run
    int wait = 0;
    int look = 0;
    PlatformEvent event;
    // For an event that ended a wait: the digest of the screen when the wait began.
    std::string screen;
};

// How the run ended: the ending's word (see endingWord), the exit status, the keys the turn
// loop read, and the time from the first key of play to the end (0 when play never began).
struct ReplayOutcome {
    std::string ending;
    int status = 0;
    int keys = 0;
    std::int64_t playMilliseconds = 0;
    friend bool operator==(const ReplayOutcome&, const ReplayOutcome&) = default;
};

struct Replay {
    std::string gameVersion;
    // The maze's name as typed (the console's codes, 0..255 of them) and the SHA-256 of its
    // file's bytes when the game opened it; "none" when it could not be opened.
    std::string mazeName;
    std::string mazeDigest = "none";
    // Whether the run's failing endings kept their screen until a key (as in the window).
    bool endingsHeld = false;
    std::vector<ReplayEvent> events;
    ReplayOutcome outcome;
};

// A replay that cannot be read: damaged, truncated, too large or of a newer format. The text
// says what and, where it can, on which line.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The replay as text, in the format the reader takes.
std::string replayText(const Replay& replay);

// Reads a replay's text. Throws ReplayError for anything but a whole, well-formed replay of
// this format version or an older one.
Replay parseReplay(std::string_view text);

// Reads the replay file at `path`, at most replayMaxBytes of it. Throws ReplayError, its text
// beginning with the path.
Replay readReplayFile(const std::string& path);

}  // namespace quarlow
