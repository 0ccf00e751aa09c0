// The replay reader on arbitrary bytes: it takes a replay or refuses it with a ReplayError,
// never anything else, and what it takes it writes back as a text that reads back as the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quarlow::Replay replay;
    try {
        replay = quarlow::parseReplay(bytes);
    } catch (const quarlow::ReplayError&) {
        return 0;
    }
    const std::string written = quarlow::replayText(replay);
    try {
        if (quarlow::replayText(quarlow::parseReplay(written)) != written) {
            std::fprintf(stderr, "replay reader: the text written does not read back the same\n");
            std::abort();
        }
    } catch (const quarlow::ReplayError& error) {
        std::fprintf(stderr, "replay reader: the text written is refused: %s\n", error.what());
        std::abort();
    }
    return 0;
}
