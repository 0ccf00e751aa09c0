#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_keys.h"
#include "seam/platform.h"

namespace quarlow {

// What the terminal sends, taken apart as it arrives: the key-downs typed, in order, and the
// answers to the queries, recognised by their own syntax wherever they stand (before, between
// or after keys, in one piece or split across reads). An answer is never a key. Each byte is
// looked at a bounded number of times, however much arrives at once.
class TerminalInputDecoder {
public:
    using Clock = std::chrono::steady_clock;

    // At most this many key-downs wait here; one that arrives while they are full is dropped,
    // as the console's own queue does.
    static constexpr std::size_t heldKeyCapacity = 256;
    // A lone Esc (or Esc and one byte) and the start of a longer sequence look alike until
    // this long has passed; then they are the keys they start with.
    static constexpr int escapeWaitMs = 50;
    // A longer sequence that has not ended after this long without a byte is the cut-off rest
    // of an answer: it is dropped, never typed.
    static constexpr int unfinishedWaitMs = 1000;
    // A sequence longer than this is no key or answer of ours: it is passed over to its end,
    // the same whether it arrives whole or in parts.
    static constexpr std::size_t longestSequence = 4096;

    // Takes bytes that arrived at `now` and decodes everything complete in them.
    void add(std::string_view bytes, Clock::time_point now);
    // Decodes an unfinished sequence at the front once its wait (above) has passed.
    void settle(Clock::time_point now);
    // Milliseconds until settle would change something; -1 when nothing is unfinished.
    int settleWaitMs(Clock::time_point now) const;

    bool hasKey() const { return !keys_.empty(); }
    std::size_t heldKeys() const { return keys_.size(); }
    // Key-downs decoded so far, the dropped ones included.
    std::size_t keysDecoded() const { return keysDecoded_; }
    // The oldest key-down; there must be one.
    PlatformEvent takeKey();

    // Every answer recognised so far.
    const TerminalAnswers& answers() const { return answers_; }

private:
    enum class Skip { None, String, Control };

    void decode(bool settled);
    bool skip();
    void keep(const std::optional<PlatformEvent>& event);
    bool unfinished() const;
    bool onlyKeysStartSo() const;

    std::string pending_;  // bytes not decoded yet: at most one unfinished sequence
    std::size_t start_ = 0;
    std::deque<PlatformEvent> keys_;
    std::size_t keysDecoded_ = 0;
    TerminalAnswers answers_;
    Skip skip_ = Skip::None;
    std::optional<Clock::time_point> unfinishedSince_;
};

}  // namespace quarlow
