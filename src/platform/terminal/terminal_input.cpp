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
    if (unfinished()) {
        unfinishedSince_ = now;
    }
}

bool TerminalInputDecoder::unfinished() const {
    return start_ < pending_.size() || skip_ != Skip::None;
}

void TerminalInputDecoder::settle(Clock::time_point now) {
    if (!unfinished() || !unfinishedSince_) {
        return;
    }
    int waited = millisecondsBetween(*unfinishedSince_, now);
    if (onlyKeysStartSo()) {
        if (waited >= escapeWaitMs) {
            decode(true);
        }
    } else if (waited >= unfinishedWaitMs) {
        pending_.clear();
        start_ = 0;
        skip_ = Skip::None;
    }
    if (unfinished()) {
        unfinishedSince_ = now;
    } else {
        unfinishedSince_.reset();
    }
}

int TerminalInputDecoder::settleWaitMs(Clock::time_point now) const {
    if (!unfinished() || !unfinishedSince_) {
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
    return skip_ == Skip::None && (rest[0] != esc || rest.size() <= 2 || rest == "\x1b[[");
}

void TerminalInputDecoder::decode(bool settled) {
    while (start_ < pending_.size()) {
        if (skip_ != Skip::None) {
            if (!skip()) {
                break;
            }
            continue;
        }
        std::string_view rest = std::string_view(pending_).substr(start_);
        TerminalAnswers found = answers_;
        if (std::size_t answer = readTerminalAnswer(rest, found)) {
            if (answer <= longestSequence) {
                answers_ = found;
            }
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
        if (input.event && input.length <= longestSequence) {
            ++keysDecoded_;
            if (keys_.size() < heldKeyCapacity) {
                keys_.push_back(*input.event);
            }
        }
    }
    pending_.erase(0, start_);
    start_ = 0;
}

// Passes over the rest of an overlong sequence, ending where the sequence would have ended
// had it come whole: a string at its terminator (BEL, ESC \, or an Esc that starts something
// else), a control sequence after its final byte or before a byte it cannot hold. False when
// it must wait for more bytes (an Esc at the end may start the terminator).
bool TerminalInputDecoder::skip() {
    std::string_view rest = std::string_view(pending_).substr(start_);
    if (skip_ == Skip::String) {
        std::size_t end = rest.find_first_of("\a\x1b");
        if (end == std::string_view::npos) {
            start_ = pending_.size();
            return true;
        }
        if (rest[end] == esc && end + 1 == rest.size()) {
            start_ += end;
            return false;
        }
        bool terminator = rest[end] == '\a' || rest[end + 1] == '\\';
        start_ += end + (rest[end] == '\a' ? 1 : terminator ? 2 : 0);
    } else {
        auto inside = [](char c) { return c >= 0x20 && c <= 0x3f; };
        std::size_t end = std::find_if_not(rest.begin(), rest.end(), inside) - rest.begin();
        if (end == rest.size()) {
            start_ = pending_.size();
            return true;
        }
        start_ += end + (rest[end] >= 0x40 && rest[end] <= 0x7e ? 1 : 0);
    }
    skip_ = Skip::None;
    return true;
}

}  // namespace quarlow
