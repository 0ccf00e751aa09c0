#include "replay/outcome.h"

#include <cstdio>

#include "game/game.h"

namespace quarlow {

namespace {

std::string duration(std::int64_t milliseconds) {
    const std::int64_t tenths = (milliseconds + 50) / 100;
    const std::int64_t minutes = tenths / 600;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%lld.%lld s", static_cast<long long>(tenths / 10 % 60),
                  static_cast<long long>(tenths % 10));
    return minutes == 0 ? seconds : std::to_string(minutes) + " min " + seconds;
}

std::string keys(int count) {
    return std::to_string(count) + (count == 1 ? " key" : " keys");
}

}  // namespace

ReplayOutcome outcomeOfRun(int status, const PlatformEvent* lastEvent,
                           std::int64_t playMilliseconds) {
    const bool closed = lastEvent != nullptr && lastEvent->kind == PlatformEvent::Kind::Quit;
    return {endingWord(status, closed), status, gameState().keysRead, playMilliseconds};
}

std::string outcomeSentence(const ReplayOutcome& outcome, std::optional<std::size_t> par) {
    const std::string played = keys(outcome.keys) + ", " + duration(outcome.playMilliseconds);
    std::string sentence;
    if (outcome.ending == "exit") {
        sentence = "reaches the exit in " + played;
    } else if (outcome.ending == "quit") {
        sentence = "quits with Q after " + played;
    } else if (outcome.ending == "closed") {
        sentence = "is closed after " + played;
    } else if (outcome.ending == "maze-not-found") {
        sentence = "ends with \"Maze not found. Quitting...\" after " + played;
    } else if (outcome.ending == "not-a-maze") {
        sentence = "ends with \"File is not a maze. Quitting...\"";
    } else if (outcome.ending == "break") {
        sentence = "breaks off at the maze prompt";
    } else {
        sentence = "ends with a failure report";
    }
    if (outcome.status != 0) {
        sentence += " (status " + std::to_string(outcome.status) + ")";
    }
    if (par) {
        sentence += "; par " + std::to_string(*par);
    }
    return sentence;
}

}  // namespace quarlow
