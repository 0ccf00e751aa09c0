// A window that shows a test pattern through the window back end, on the present path named
// by its argument, until it is closed. In the pattern neighbouring pixels differ in colour
// both across and down, so a picture pixel taken from the wrong screen row or column shows.
// Each key press shifts the pattern in screen rows 50 to 119 only, so that a present changes
// part of the screen. Usage: present_pattern framebuffer|accelerated
#include <cstdio>

#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    using namespace quarlow;
    const auto path = argc == 2 ? presentPathNamed(argv[1]) : std::nullopt;
    if (!path) {
        std::fprintf(stderr, "usage: present_pattern framebuffer|accelerated\n");
        return 2;
    }
    SdlPlatform window;
    window.forcePresentPath(*path);
    if (!window.displayAvailable() || !window.openDisplay()) {
        std::fprintf(stderr, "present_pattern: cannot open the window\n");
        return 1;
    }
    ScreenPixels pixels{};
    const TextCells noText{};
    for (int shift = 0;; ++shift) {
        for (int y = 0; y < screenHeight; ++y) {
            const int phase = y >= 50 && y < 120 ? shift : 0;
            for (int x = 0; x < screenWidth; ++x) {
                pixels[y * screenWidth + x] =
                    static_cast<std::uint8_t>((x * 7 + y * 3 + phase) % 16);
            }
        }
        window.present(Frame{pixels, noText});
        if (window.waitEvent(1).kind == PlatformEvent::Kind::Quit) {
            return 0;
        }
    }
}
