#include "console/keyboard.h"

#include "console/attached_platform.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "seam/scan_codes.h"

namespace quarlow {

namespace {

std::deque<KeyEntry> queue;

std::size_t queueRoom() {
    return keyboardQueueCapacity - queue.size();
}

void collect(const PlatformEvent& event) {
    if (event.kind == PlatformEvent::Kind::Quit) {
        quitProgram();
    }
    std::optional<KeyEntry> entry =
        event.kind == PlatformEvent::Kind::Break ? KeyEntry::extended(0) : event.entry;
    if (entry && queue.size() < keyboardQueueCapacity) {
        queue.push_back(*entry);
    }
}

}  // namespace

const std::deque<KeyEntry>& keyboardQueue() {
    return queue;
}

void discardWaitingKeys() {
    queue.clear();
    // Keys a back end kept while the queue was full come now, and go the same way.
    while (auto event = attachedPlatform().pollEvent(queueRoom())) {
        collect(*event);
        queue.clear();
    }
}

void collectArrivedKeys() {
    while (auto event = attachedPlatform().pollEvent(queueRoom())) {
        collect(*event);
    }
}

KeyEntry waitForKey() {
    collectArrivedKeys();
    while (queue.empty()) {
        // Not waitForKeyPress: a key it collected just before blocking would wait in the
        // queue, unseen, until the player pressed another one.
        showScreen();
        collect(attachedPlatform().waitEvent(queueRoom()));
        collectArrivedKeys();
    }
    KeyEntry key = queue.front();
    queue.pop_front();
    return key;
}

void waitForKeyPress() {
    collectArrivedKeys();
    showScreen();
    collect(attachedPlatform().waitEvent(queueRoom()));
}

std::string readKey() {
    collectArrivedKeys();
    if (queue.empty()) {
        return {};
    }
    KeyEntry key = queue.front();
    queue.pop_front();
    if (key.code != 0) {
        return std::string(1, static_cast<char>(key.code));
    }
    if (!scan::isKnownExtendedKey(key.scan)) {
        return {};
    }
    return {'\0', static_cast<char>(key.scan)};
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return result;
}

}  // namespace quarlow
