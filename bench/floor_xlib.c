// The floor of the game's start-up through the window system alone: Xlib opens the display,
// maps a 960 x 720 window and, once it is shown, puts the prompt's picture (a white text row on
// black, as floor_sdl draws it) with one XPutImage; then it waits for its close. No toolkit,
// no other library. Usage: floor_xlib TITLE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { width = 960, height = 720 };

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
    XSelectInput(display, window, ExposureMask);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    GC gc = XCreateGC(display, window, 0, NULL);
    uint32_t* pixels = calloc((size_t)width * height, sizeof *pixels);
    XImage* image = XCreateImage(display, DefaultVisual(display, screenNumber),
                                 (unsigned)DefaultDepth(display, screenNumber), ZPixmap, 0,
                                 (char*)pixels, width, height, 32, 0);
    for (int y = 57; y < 82; ++y) {
        for (int x = 0; x < 700; x += 2) {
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
            XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
            XFlush(display);
        }
    }
    XDestroyImage(image);  // frees the pixels too
    XCloseDisplay(display);
    return 0;
}
