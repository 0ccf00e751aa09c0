/*
 * Plays the back end from three queues of events: those already there, those that come only when
 * the program waits, and those held until a pressed key ends a wait. A wait that takes a pressed
 * key releases the held events into the queue that polling reads. Output is recorded in public
 * fields for the test to inspect.
 */
#include "support/headless_platform.h"

namespace quarlow {

bool HeadlessPlatform::openDisplay() {
    displayOpen = canOpenDisplay;
    return displayOpen;
}

void HeadlessPlatform::present(const Frame& frame) {
    shown.assign(frame.pixels.begin(), frame.pixels.end());
    shownText = frame.text;
    said += frame.words;
    screenWords = frame.screenWords;
    ++presentCount;
}

std::optional<PlatformEvent> HeadlessPlatform::pollEvent(std::size_t) {
    if (arrived_.empty()) {
        return std::nullopt;
    }
    PlatformEvent event = arrived_.front();
    arrived_.pop_front();
    return event;
}

PlatformEvent HeadlessPlatform::waitEvent(std::size_t queueRoom) {
    // Events already there go before pressed keys, whichever the test queued first.
    if (auto event = pollEvent(queueRoom)) {
        return *event;
    }
    if (pressed_.empty() && onWait) {
        onWait(*this);
    }
    // The callback may have added type-ahead instead of a press, so the arrived events are looked
    // at again.
    if (auto event = pollEvent(queueRoom)) {
        return *event;
    }
    if (pressed_.empty()) {
        throw KeysExhausted{};
    }
    PlatformEvent event = pressed_.front();
    pressed_.pop_front();
    // Released only now, after the key is taken, so the next poll sees them but this wait does
    // not.
    arrived_.insert(arrived_.end(), afterPress_.begin(), afterPress_.end());
    afterPress_.clear();
    return event;
}

void HeadlessPlatform::bell() {
    ++bellCount;
}

void HeadlessPlatform::pause(int) {
    ++pauseCount;
}

void HeadlessPlatform::closeDisplay(const Frame& finalScreen) {
    said += finalScreen.words;
    displayOpen = false;
}

void HeadlessPlatform::writeError(std::string_view text) {
    errorText += text;
}

void HeadlessPlatform::press(KeyEntry entry) {
    pressed_.push_back(PlatformEvent::keyDown(entry));
}

void HeadlessPlatform::pressText(std::string_view text) {
    for (char c : text) {
        press({static_cast<std::uint8_t>(c), 0});
    }
}

void HeadlessPlatform::pressModifier() {
    pressed_.push_back(PlatformEvent::keyDown(std::nullopt));
}

void HeadlessPlatform::pressBreak() {
    pressed_.push_back(PlatformEvent::breakKey());
}

void HeadlessPlatform::pressQuit() {
    pressed_.push_back(PlatformEvent::quit());
}

void HeadlessPlatform::typeAhead(KeyEntry entry) {
    arrived_.push_back(PlatformEvent::keyDown(entry));
}

void HeadlessPlatform::arriveAfterPress(PlatformEvent event) {
    afterPress_.push_back(event);
}

}  // namespace quarlow
