// The terminal's input decoding on arbitrary bytes: keys and answers come out the same whether
// the bytes arrive at once or in pieces, the keys held stay within their capacity, and once
// enough time has passed nothing is left unfinished.
//
// The first byte seeds the cut into pieces; the rest is what the terminal sent.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace quarlow {

namespace {

using Clock = TerminalInputDecoder::Clock;

[[noreturn]] void wrong(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::vector<PlatformEvent> heldKeys(TerminalInputDecoder& decoder) {
    std::vector<PlatformEvent> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
        if (keys.back().kind != PlatformEvent::Kind::KeyDown) {
            wrong("the terminal's input made an event other than a key-down");
        }
    }
    return keys;
}

bool same(const std::vector<PlatformEvent>& a, const std::vector<PlatformEvent>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].entry != b[i].entry) {
            return false;
        }
    }
    return true;
}

bool same(const TerminalAnswers& a, const TerminalAnswers& b) {
    return a.attributesSeen == b.attributesSeen && a.sixel == b.sixel &&
           a.graphicsProtocol == b.graphicsProtocol && a.keyboardProtocol == b.keyboardProtocol &&
           a.cellWidth == b.cellWidth && a.cellHeight == b.cellHeight;
}

}  // namespace

}  // namespace quarlow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    if (size < 1) {
        return 0;
    }
    std::uint32_t seed = data[0] * 2654435761u + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Clock::time_point start{};

    TerminalInputDecoder whole;
    whole.add(bytes, start);

    TerminalInputDecoder pieces;
    for (std::size_t at = 0; at < bytes.size();) {
        seed = seed * 1103515245u + 12345u;
        std::size_t length = 1 + (seed >> 16) % 64;
        pieces.add(bytes.substr(at, length), start);
        at += length;
        if (pieces.heldKeys() > TerminalInputDecoder::heldKeyCapacity) {
            wrong("more keys held than the capacity");
        }
    }
    if (whole.keysDecoded() != pieces.keysDecoded() || !same(heldKeys(whole), heldKeys(pieces)) ||
        !same(whole.answers(), pieces.answers())) {
        wrong("the bytes decoded differently in pieces than at once");
    }

    // The same pieces with time passing between them: whatever was unfinished is settled.
    TerminalInputDecoder timed;
    Clock::time_point now = start;
    for (std::size_t at = 0; at < bytes.size();) {
        seed = seed * 1103515245u + 12345u;
        std::size_t length = 1 + (seed >> 16) % 64;
        timed.add(bytes.substr(at, length), now);
        now += std::chrono::milliseconds((seed >> 8) % 80);
        timed.settle(now);
        heldKeys(timed);
        at += length;
    }
    now += std::chrono::milliseconds(TerminalInputDecoder::unfinishedWaitMs + 1);
    timed.settle(now);
    now += std::chrono::milliseconds(TerminalInputDecoder::unfinishedWaitMs + 1);
    timed.settle(now);
    if (timed.settleWaitMs(now) != -1) {
        wrong("something stayed unfinished after every wait had passed");
    }
    return 0;
}
