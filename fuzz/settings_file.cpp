// The window's settings file on arbitrary text: reading it never fails, and a text read
// without damage, rewritten with any settings, reads back as exactly those settings and keeps
// every line the game does not know, as it was and in its order. The first bytes choose the
// settings written (size, position or none, full screen, scaling, speech); the rest is the file
// as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/settings.h"

namespace quarlow {

namespace {

[[noreturn]] void wrong(const char* what) {
    std::fprintf(stderr, "settings: %s\n", what);
    std::abort();
}

// Whether the game knows a setting of that name: a value no setting takes is damage there.
bool knownName(const std::string& name) {
    return !parseWindowSettings(name + "=\x01").damage.empty();
}

// The lines of a settings text that name no setting the game knows, with their line ends
// taken off.
std::vector<std::string> unknownLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string line(text.substr(0, feed));
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#' || line.find('=') == std::string::npos ||
            !knownName(line.substr(0, line.find('=')))) {
            lines.push_back(line);
        }
    }
    return lines;
}

int twoBytes(const std::uint8_t* data) {
    return data[0] | data[1] << 8;
}

}  // namespace

}  // namespace quarlow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    constexpr std::size_t chooser = 9;
    if (size < chooser) {
        return 0;
    }
    WindowSettings settings;
    settings.width = 1 + twoBytes(data) % 16384;
    settings.height = 1 + twoBytes(data + 2) % 16384;
    if (data[8] & 1) {
        settings.x = twoBytes(data + 4) % 65535 - 32767;
        settings.y = twoBytes(data + 6) % 65535 - 32767;
    }
    settings.fullScreen = (data[8] & 2) != 0;
    settings.scaling = (data[8] & 4) != 0 ? PictureScaling::Integer : PictureScaling::Aspect;
    settings.speak = (data[8] & 8) != 0;
    const std::string before(reinterpret_cast<const char*>(data + chooser), size - chooser);

    const SettingsReading reading = parseWindowSettings(before);
    if (!reading.damage.empty()) {
        if (!(reading.settings == WindowSettings{})) {
            wrong("a damaged text gave other settings than the defaults");
        }
        return 0;
    }
    const std::string after = formatWindowSettings(settings, before);
    const SettingsReading again = parseWindowSettings(after);
    if (!again.damage.empty()) {
        wrong("the rewritten text is damaged");
    }
    if (!(again.settings == settings)) {
        wrong("the rewritten text reads back as other settings");
    }
    std::vector<std::string> kept = unknownLines(after);
    const std::vector<std::string> known = unknownLines(before);
    // A heading comment starts a text made from nothing.
    if (before.empty() && !kept.empty()) {
        kept.erase(kept.begin());
    }
    if (kept != known) {
        wrong("the lines the game does not know were not kept as they were");
    }
    if (formatWindowSettings(settings, after) != after) {
        wrong("writing the settings a text says changed it");
    }
    return 0;
}
