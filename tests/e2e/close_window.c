// Asks a window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind. The test server runs no window manager of its own. With
// --destroy it destroys the window instead, as a program other than its owner may.
// Usage: close_window [--destroy] WINDOW_ID
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const int destroy = argc == 3 && strcmp(argv[1], "--destroy") == 0;
    if (argc != 2 + destroy) {
        fprintf(stderr, "usage: close_window [--destroy] WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1 + destroy], NULL, 0);
    if (destroy) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return 0;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
