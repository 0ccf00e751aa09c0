// Not SDL's wait on X11: it takes the window's events in several times for one key, and as a
// key arrives while it waits it wakes itself with an event that it sends the window through a
// second connection, a round trip through the display server for every key.
#include "platform/sdl/display_wait.h"

#if defined(QUARLOW_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace quarlow {

#if defined(QUARLOW_HAVE_X11)
namespace {

Display* x11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace
#endif

std::optional<bool> waitForDisplay(SDL_Window* window, int milliseconds) {
#if defined(QUARLOW_HAVE_X11)
    Display* display = x11Display(window);
    if (display == nullptr) {
        return std::nullopt;
    }
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) {
        return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, milliseconds > 0 ? milliseconds : -1) != 0;
#else
    (void)window;
    (void)milliseconds;
    return std::nullopt;
#endif
}

std::optional<bool> displayQuiet(SDL_Window* window) {
#if defined(QUARLOW_HAVE_X11)
    Display* display = x11Display(window);
    if (display == nullptr) {
        return std::nullopt;
    }
    return XEventsQueued(display, QueuedAfterReading) == 0;
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace quarlow
