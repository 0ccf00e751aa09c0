/*
 * Settles at start-up whether the window draws through its framebuffer or the GPU. presentFacts
 * gathers the environment and the device nodes into a PresentFacts, and choosePresentPath turns
 * those facts into a path and a reason without looking at the machine itself. softwareRasteriser
 * serves a later check, once a renderer exists and can report its name.
 */
#include "platform/sdl/present_path.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/shown_bytes.h"
#include "platform/shared/write_all.h"

namespace quarlow {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for a negative value, which
    // a byte above 127 would be in a signed char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Unset and empty count as false, and so do the four words below in any case. Other text is true:
// "1" and "2" are, "OFF" is not.
bool trueValue(const char* value) {
    if (value == nullptr || *value == '\0') {
        return false;
    }
    const std::string lower = lowerCase(value);
    return lower != "0" && lower != "false" && lower != "no" && lower != "off";
}

bool gpuDeviceOpenable() {
    // Node 0 tries renderD128 and card0, node 7 renderD135 and card7. One node that may be both
    // read and written is enough.
    for (int node = 0; node < 8; ++node) {
        char render[32];
        char card[32];
        std::snprintf(render, sizeof render, "/dev/dri/renderD%d", 128 + node);
        std::snprintf(card, sizeof card, "/dev/dri/card%d", node);
        if (access(render, R_OK | W_OK) == 0 || access(card, R_OK | W_OK) == 0) {
            return true;
        }
    }
    return access("/dev/nvidia0", R_OK | W_OK) == 0;
}

}  // namespace

std::string_view presentPathName(PresentPath path) {
    return path == PresentPath::framebuffer ? "framebuffer" : "accelerated";
}

std::optional<PresentPath> presentPathNamed(std::string_view name) {
    const std::string lower = lowerCase(name);
    if (lower == "framebuffer") {
        return PresentPath::framebuffer;
    }
    if (lower == "accelerated") {
        return PresentPath::accelerated;
    }
    return std::nullopt;
}

PresentChoice choosePresentPath(const PresentFacts& facts) {
    if (facts.forced) {
        return {*facts.forced, "asked for"};
    }
    if (facts.softwareGlAsked) {
        return {PresentPath::framebuffer, "LIBGL_ALWAYS_SOFTWARE asks for software GL"};
    }
    if (!facts.gpuDevice) {
        return {PresentPath::framebuffer, "no GPU device"};
    }
    return {PresentPath::accelerated, "a GPU device is there"};
}

PresentFacts presentFacts(std::optional<PresentPath> setting) {
    PresentFacts facts;
    facts.forced = setting;
    // The variable beats the setting passed in, but a name it cannot match leaves that setting in
    // force.
    if (const char* asked = std::getenv("QUARLOW_PRESENT"); asked != nullptr && *asked != '\0') {
        if (auto named = presentPathNamed(asked)) {
            facts.forced = named;
        } else {
            writeAll(STDERR_FILENO, "quarlow: QUARLOW_PRESENT=" + shownBytes(asked) +
                                        " is neither framebuffer nor accelerated; it is ignored\n");
        }
    }
    facts.softwareGlAsked = trueValue(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    facts.gpuDevice = gpuDeviceOpenable();
    return facts;
}

bool softwareRasteriser(std::string_view rendererName) {
    const std::string lower = lowerCase(rendererName);
    // Searched for as parts of the name, since a renderer may put a version behind its own. They
    // must stay in lower case to match the lowered name.
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "gdi generic"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool debugLinesWanted() {
    return trueValue(std::getenv("QUARLOW_DEBUG"));
}

}  // namespace quarlow
