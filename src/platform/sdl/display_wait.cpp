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

std::optional<bool> waitForDisplay(SDL_Window* window, int milliseconds) {
#if defined(QUARLOW_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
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

}  // namespace quarlow
