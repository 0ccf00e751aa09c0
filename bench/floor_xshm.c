// The floor of a window turn: a 960 x 720 window that on every key press enlarges a 320 x 200
// screen of 16 colours into a shared-memory image (each screen row expanded once through the
// palette and copied to the rows it covers) and puts the image with one XShmPutImage, waiting
// for its completion. Nothing else: no toolkit, no event translation. Ends on the window's
// close or when killed. Usage: floor_xshm TITLE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { screenWidth = 320, screenHeight = 200, width = 960, height = 720 };

static const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

static void scale(const uint8_t* screen, XImage* image) {
    static int columnOf[width];
    for (int x = 0; x < width; ++x) {
        columnOf[x] = (2 * x + 1) * screenWidth / (2 * width);
    }
    int y = 0;
    for (int row = 0; row < screenHeight; ++row) {
        uint32_t* first = (uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
        const uint8_t* source = screen + row * screenWidth;
        for (int x = 0; x < width; ++x) {
            first[x] = palette[source[columnOf[x]]];
        }
        for (++y; y < height && (2 * y + 1) * screenHeight / (2 * height) == row; ++y) {
            memcpy(image->data + (size_t)y * image->bytes_per_line, first, width * 4);
        }
    }
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || argc != 2) {
        fprintf(stderr, "floor_xshm: usage: floor_xshm TITLE, with a display\n");
        return 1;
    }
    int screenNumber = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screenNumber), 0, 0, width,
                                        height, 0, 0, BlackPixel(display, screenNumber));
    XStoreName(display, window, argv[1]);
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XShmSegmentInfo segment;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screenNumber),
                                    DefaultDepth(display, screenNumber), ZPixmap, NULL, &segment,
                                    width, height);
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL);
    GC gc = XCreateGC(display, window, 0, NULL);
    int completion = XShmGetEventBase(display) + ShmCompletion;
    XMapWindow(display, window);

    static uint8_t screen[screenWidth * screenHeight];
    for (int shift = 0;; ++shift) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) {
            break;
        }
        if (event.type != KeyPress && event.type != Expose) {
            continue;
        }
        for (int i = 0; i < screenWidth * screenHeight; ++i) {
            screen[i] = (uint8_t)((i % screenWidth * 7 + i / screenWidth * 3 + shift) % 16);
        }
        scale(screen, image);
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, True);
        do {
            XNextEvent(display, &event);
        } while (event.type != completion);
    }
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    return 0;
}
