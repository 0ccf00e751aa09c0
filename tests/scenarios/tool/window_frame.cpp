// quarlow-window-frame WINDOW PIXELS LINE SECONDS
// Waits (at most SECONDS) until the X window WINDOW shows the screen on line LINE (from 1) of the
// scenario file PIXELS (a line of 64000 hex digits a screen, as quarlow-scenarios writes
// them): the window's picture at the largest whole multiple of 320 x 200 that fits, centred,
// each screen pixel read at its centre and held to the colour its number stands for. Exits 0
// once it does; 1, saying how many pixels differ and the first of them, when it never does.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int width = 320;
constexpr int height = 200;
constexpr std::array<unsigned long, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Difference {
    int count = 0;
    int x = 0;
    int y = 0;
};

Difference compare(Display* display, Window window, const std::string& expected) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return {width * height, 0, 0};
    }
    const int scale = std::max(1, std::min(attributes.width / width, attributes.height / height));
    const int left = (attributes.width - width * scale) / 2;
    const int top = (attributes.height - height * scale) / 2;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {width * height, 0, 0};
    }
    Difference difference;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long shown =
                XGetPixel(image, left + x * scale + scale / 2, top + y * scale + scale / 2) &
                0xFFFFFF;
            const char digit = expected[static_cast<std::size_t>(y * width + x)];
            const int colour = digit <= '9' ? digit - '0' : digit - 'a' + 10;
            if (shown != palette[static_cast<std::size_t>(colour)]) {
                if (difference.count++ == 0) {
                    difference.x = x;
                    difference.y = y;
                }
            }
        }
    }
    XDestroyImage(image);
    return difference;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: quarlow-window-frame WINDOW PIXELS LINE SECONDS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    std::ifstream in(argv[2]);
    std::string expected;
    for (int line = std::atoi(argv[3]); line > 0; --line) {
        std::getline(in, expected);
    }
    if (expected.size() != static_cast<std::size_t>(width * height)) {
        std::fprintf(stderr, "quarlow-window-frame: no screen on line %s of %s\n", argv[3],
                     argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "quarlow-window-frame: no X display\n");
        return 2;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
    Difference difference;
    do {
        difference = compare(display, window, expected);
        if (difference.count == 0) {
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    XCloseDisplay(display);
    std::fprintf(stderr,
                 "the window shows %d pixels otherwise than screen %s, the first at %d,%d\n",
                 difference.count, argv[3], difference.x, difference.y);
    return 1;
}
