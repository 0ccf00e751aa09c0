#include "platform/sdl/late_wake_ups.h"

#if defined(QUARLOW_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/shared/write_all.h"
#endif

namespace quarlow {

#if defined(QUARLOW_HAVE_X11)
namespace {

XErrorHandler earlierXErrorHandler = nullptr;
XID gameWindow = 0;

// SDL's event wait wakes itself by sending an event to the game's window. When that event
// reaches the display server after the window is gone (the game is then on its way out), the
// display library's own handler would end the game with exit status 1 and lose its final
// message; that one error is harmless and is let pass. Any other request that finds the
// game's window missing means another program destroyed it: the game ends with a message
// that says so (nothing of the display library may be called from here). Every other error
// goes on as before.
int passLateWakeUps(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && gameWindow != 0 &&
        error->resourceid == gameWindow) {
        writeAll(STDERR_FILENO, "quarlow: the window was closed by another program\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return earlierXErrorHandler != nullptr ? earlierXErrorHandler(display, error) : 0;
}

}  // namespace

void tolerateLateWakeUps(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        gameWindow = info.info.x11.window;
        XErrorHandler earlier = XSetErrorHandler(passLateWakeUps);
        if (earlier != passLateWakeUps) {
            earlierXErrorHandler = earlier;
        }
    }
}
#else
void tolerateLateWakeUps(SDL_Window*) {}
#endif

}  // namespace quarlow
