#include "replay/playback.h"

#include <algorithm>

#include "console/program_exit.h"
#include "console/screen.h"
#include "files/shown_bytes.h"
#include "game/game.h"
#include "replay/digest.h"
#include "replay/key_names.h"
#include "replay/outcome.h"

namespace quarlow {

namespace {

// How often a paced wait looks whether the player has pressed a key to stop it.
constexpr int stopCheckMilliseconds = 20;

}  // namespace

std::string replayMazePath(const Replay& replay) {
    return mazePathOf(replay.mazeName);
}

std::optional<std::string> mazeMismatch(const Replay& replay) {
    // A run that opened no maze (one broken off at the prompt, a maze not found) has nothing to
    // hold the maze to: where one is there now, the run goes otherwise at its first view.
    if (replay.mazeDigest == "none") {
        return std::nullopt;
    }
    const std::string now = fileDigest(replayMazePath(replay)).value_or("none");
    if (now == replay.mazeDigest) {
        return std::nullopt;
    }
    const std::string maze = shownBytes(replayMazePath(replay));
    return "the maze " + maze + " is not the one the run was recorded on: its SHA-256 is " + now +
           ", the recording's " + replay.mazeDigest + " (--force plays it all the same)";
}

PlaybackPlatform::PlaybackPlatform(Platform& inner, const Replay& replay, ReplayPace pace,
                                   bool force)
    : ForwardingPlatform(inner),
      replay_(replay),
      pace_(pace),
      force_(force),
      mazeAtStart_(fileDigest(replayMazePath(replay)).value_or("none")) {}

const ReplayEvent* PlaybackPlatform::nextEvent() const {
    return next_ < replay_.events.size() ? &replay_.events[next_] : nullptr;
}

bool PlaybackPlatform::paced(const ReplayEvent& event) {
    for (;;) {
        if (inner_.pollEvent(1)) {
            stopped_ = true;
            return false;
        }
        if (pace_.unpaced) {
            return true;
        }
        const auto due =
            static_cast<std::int64_t>(static_cast<double>(event.milliseconds) / pace_.speed);
        const std::int64_t left = due - clock_.milliseconds();
        if (left <= 0) {
            return true;
        }
        inner_.pause(static_cast<int>(std::min<std::int64_t>(left, stopCheckMilliseconds)));
    }
}

void PlaybackPlatform::goneOtherwise(std::string what) {
    // The first place where the run went otherwise is the one told; with --force a later
    // one may end it.
    if (wentOtherwise_) {
        endedBecause_ = std::move(what);
    } else {
        wentOtherwise_ = std::move(what);
    }
    cutShort_ = true;
    finishProgram(1, {});
}

std::optional<PlatformEvent> PlaybackPlatform::pollEvent(std::size_t) {
    ++looks_;
    const ReplayEvent* event = nextEvent();
    if (stopped_ || event == nullptr || event->wait != waits_ || event->look != looks_) {
        return stopped_ ? std::optional(PlatformEvent::quit()) : std::nullopt;
    }
    if (!paced(*event)) {
        return PlatformEvent::quit();
    }
    ++next_;
    last_ = &event->event;
    return event->event;
}

PlatformEvent PlaybackPlatform::waitEvent(std::size_t) {
    ++waits_;
    looks_ = 0;
    const std::string screen = screenDigest(screenPixels());
    screens_.push_back(screen);
    if (stopped_) {
        return PlatformEvent::quit();
    }
    // Keys the console did not look for where the recording took them are passed over.
    while (nextEvent() != nullptr && nextEvent()->look != 0 && nextEvent()->wait < waits_) {
        ++next_;
    }
    const ReplayEvent* event = nextEvent();
    const std::string at = "wait " + std::to_string(waits_);
    if (event == nullptr || event->wait != waits_) {
        goneOtherwise("the run waits for a key at " + at + ", where the recording has none left");
    }
    if (event->screen != screen && !wentOtherwise_) {
        std::string what = "the run went otherwise at key " + std::to_string(next_ + 1) + " (" +
                           keyName(event->event) + ", " + at + "): its screen is " + screen +
                           ", the recording's " + event->screen;
        if (!force_) {
            goneOtherwise(std::move(what));
        }
        wentOtherwise_ = std::move(what);
    }
    if (!paced(*event)) {
        return PlatformEvent::quit();
    }
    ++next_;
    last_ = &event->event;
    return event->event;
}

bool PlaybackPlatform::holdsFailingEndings() const {
    return replay_.endingsHeld;
}

std::string PlaybackPlatform::report() const {
    std::string text;
    if (stopped_) {
        return text;
    }
    for (const auto& what : {wentOtherwise_, endedBecause_}) {
        if (what) {
            text += "quarlow: " + *what + "\n";
        }
    }
    if (!cutShort_ && played() != replay_.outcome) {
        text += "quarlow: the run " + outcomeSentence(played(), std::nullopt) + "; the recording " +
                outcomeSentence(replay_.outcome, std::nullopt) + "\n";
    } else if (!cutShort_ && next_ < replay_.events.size()) {
        text +=
            "quarlow: the run ended before the recording's key " + std::to_string(next_ + 1) + "\n";
    }
    if (!cutShort_ && gameState().mazeName != replay_.mazeName) {
        text += "quarlow: the run's keys load the maze \"" + shownBytes(gameState().mazeName) +
                "\", the recording's header names \"" + shownBytes(replay_.mazeName) + "\"\n";
    }
    if (fileDigest(replayMazePath(replay_)).value_or("none") != mazeAtStart_) {
        text += "quarlow: the maze " + shownBytes(replayMazePath(replay_)) +
                " changed during the run\n";
    }
    return text;
}

ReplayOutcome PlaybackPlatform::played() const {
    return outcomeOfRun(status_, last_, replay_.outcome.playMilliseconds);
}

int PlaybackPlatform::ended(int status) {
    status_ = status;
    return wentOtherwise_ ? 1 : status;
}

}  // namespace quarlow
