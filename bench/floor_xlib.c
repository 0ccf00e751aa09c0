// The floor of the game's start-up through the window system alone: Xlib opens the display,
// maps a 960 x 720 window with a black background, named and classed as a desktop window is,
// and, once it is shown, puts the rows that the game's prompt lights (its three text lines, the
// top 86 rows at this size) with one XPutImage: the rest of the window is the background's
// black already. Then it waits for its close. No toolkit, no other library, and nothing that
// can wait until the prompt is up (an input method, the icon). Usage: floor_xlib TITLE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { width = 960, height = 720, promptRows = 86 };

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || argc != 2) {
        fprintf(stderr, "floor_xlib: usage: floor_xlib TITLE, with a display\n");
        return 1;
    }
    int screenNumber = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screenNumber), 0, 0, width,
                                        height, 0, 0, BlackPixel(display, screenNumber));
    XStoreName(display, window, argv[1]);
    XClassHint classHint = {argv[1], argv[1]};
    XSetClassHint(display, window, &classHint);
    XSelectInput(display, window, ExposureMask);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    GC gc = XCreateGC(display, window, 0, NULL);
    uint32_t* pixels = calloc((size_t)width * promptRows, sizeof *pixels);
    XImage* image = XCreateImage(display, DefaultVisual(display, screenNumber),
                                 (unsigned)DefaultDepth(display, screenNumber), ZPixmap, 0,
                                 (char*)pixels, width, promptRows, 32, 0);
    // White text on black where the prompt's lines stand: every other pixel of every other row.
    for (int y = 3; y < promptRows; y += 2) {
        for (int x = 3; x < 858; x += 2) {
            pixels[y * width + x] = 0xFFFFFF;
        }
    }
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) {
            break;
        }
        if (event.type == Expose && event.xexpose.count == 0) {
            XPutImage(display, window, gc, image, 0, 0, 0, 0, width, promptRows);
            XFlush(display);
        }
    }
    XDestroyImage(image);  // frees the pixels too
    XCloseDisplay(display);
    return 0;
}
