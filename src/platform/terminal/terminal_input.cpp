#include "platform/terminal/terminal_input.h"

#include <algorithm>

namespace quarlow {

namespace {

constexpr char esc = '\x1b';

int millisecondsBetween(TerminalInputDecoder::Clock::time_point from,
                        TerminalInputDecoder::Clock::time_point to) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

void TerminalInputDecoder::add(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) {
        return;
    }
    pending_.append(bytes);
    decode(false);
    if (start_ < pending_.size()) {
        unfinishedSince_ = now;
    }
}

void TerminalInputDecoder::settle(Clock::time_point now) {
    if (start_ >= pending_.size() || !unfinishedSince_) {
        return;
    }
    int waited = millisecondsBetween(*unfinishedSince_, now);
    if (onlyKeysStartSo()) {
        if (waited >= escapeWaitMs) {
            decode(true);
        }
    } else if (waited >= unfinishedWaitMs) {
        start_ = pending_.size();
    }
    if (start_ >= pending_.size()) {
        pending_.clear();
        start_ = 0;
        unfinishedSince_.reset();
    } else {
        unfinishedSince_ = now;
    }
}

int TerminalInputDecoder::settleWaitMs(Clock::time_point now) const {
    if (start_ >= pending_.size() || !unfinishedSince_) {
        return -1;
    }
    int wait = onlyKeysStartSo() ? escapeWaitMs : unfinishedWaitMs;
    return std::max(0, wait - millisecondsBetween(*unfinishedSince_, now)) + 1;
}

PlatformEvent TerminalInputDecoder::takeKey() {
    PlatformEvent event = keys_.front();
    keys_.pop_front();
    return event;
}

// Esc alone, Esc with one more byte (Alt with a key), ESC [ [ (the start of the console's
// F1..F5) and the start of a character's UTF-8 bytes can each be a key the player typed;
// anything longer that starts with Esc only a terminal sends.
bool TerminalInputDecoder::onlyKeysStartSo() const {
    std::string_view rest = std::string_view(pending_).substr(start_);
    return rest[0] != esc || rest.size() <= 2 || rest == "\x1b[[";
}

void TerminalInputDecoder::decode(bool settled) {
    while (start_ < pending_.size()) {
        if (skip_ != Skip::None) {
            skip();
            continue;
        }
        std::string_view rest = std::string_view(pending_).substr(start_);
        if (std::size_t answer = readTerminalAnswer(rest, answers_)) {
            start_ += answer;
            continue;
        }
        TerminalInput input = decodeTerminalInput(rest, !settled);
        settled = false;  // only the sequence at the front has waited
        if (input.length == 0) {
            if (rest.size() > longestSequence) {
                skip_ = rest[1] == '[' ? Skip::Control : Skip::String;
                start_ += 2;
                continue;
            }
            break;
        }
        start_ += input.length;
        if (input.event) {
            ++keysDecoded_;
            if (keys_.size() < heldKeyCapacity) {
                keys_.push_back(*input.event);
            }
        }
    }
    pending_.erase(0, start_);
    start_ = 0;
}

// Passes over the rest of an overlong sequence: a string up to its terminator (BEL, or the
// Esc that starts ESC \), a control sequence up to its final byte.
void TerminalInputDecoder::skip() {
    std::string_view rest = std::string_view(pending_).substr(start_);
    if (skip_ == Skip::String) {
        std::size_t end = rest.find_first_of("\a\x1b");
        if (end == std::string_view::npos) {
            start_ = pending_.size();
            return;
        }
        bool terminator = rest[end] == '\a' || (end + 1 < rest.size() && rest[end + 1] == '\\');
        start_ += end + (rest[end] == '\a' ? 1 : terminator ? 2 : 0);
    } else {
        auto inside = [](char c) { return c >= 0x20 && c <= 0x3f; };
        std::size_t end = std::find_if_not(rest.begin(), rest.end(), inside) - rest.begin();
        if (end == rest.size()) {
            start_ = pending_.size();
            return;
        }
        start_ += end + (rest[end] >= 0x40 && rest[end] <= 0x7e ? 1 : 0);
    }
    skip_ = Skip::None;
}

}  // namespace quarlow
