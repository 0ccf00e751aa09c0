// The floor of a window turn: the work no window can avoid for a press that brings the game's
// next screen. A window of WIDTH x HEIGHT shows the 320 x 200 screens of SCREENS one after
// the other, the first when the window is first exposed and the next on each key press. For
// a press it compares each screen row with the one shown (the rows that changed are not
// known otherwise), expands each changed row once through the palette into a shared-memory
// image and copies it to the picture rows it covers, and puts exactly those rows, one
// XShmPutImage a run of rows, waiting for the last one's completion. The picture sits where
// the game puts it: the largest 4:3 rectangle, centred, each picture pixel the screen pixel
// under its centre. Nothing else: no toolkit, no key translation. After the last screen it
// starts again at the first. Ends on the window's close or when killed.
//
// SCREENS holds lines "screen HEX" (a hex digit a pixel, its colour number, as
// quarlow-key-screens prints them); other lines are skipped. They are all read before the
// window opens.
// Usage: floor_xshm TITLE WIDTH HEIGHT SCREENS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { screenWidth = 320, screenHeight = 200, screenBytes = screenWidth * screenHeight };

static const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The screens, each screenBytes colour numbers.
static uint8_t* screens;
static int screenCount;

static int hexValue(int c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

static int readScreens(const char* path) {
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return 0;
    }
    static char line[screenBytes + 64];
    while (fgets(line, sizeof line, file) != NULL) {
        if (strncmp(line, "screen ", 7) != 0) {
            continue;
        }
        screens = realloc(screens, (size_t)(screenCount + 1) * screenBytes);
        uint8_t* screen = screens + (size_t)screenCount * screenBytes;
        for (int i = 0; i < screenBytes; ++i) {
            const int value = hexValue(line[7 + i]);
            if (value < 0) {
                fclose(file);
                return 0;
            }
            screen[i] = (uint8_t)value;
        }
        ++screenCount;
    }
    fclose(file);
    return screenCount > 0;
}

// Where the picture goes, and which screen column and row each picture pixel shows.
static int pictureX, pictureY, pictureWidth, pictureHeight;
static int* columnOf;
static int firstRowOf[screenHeight + 1];

static int screenCoordinate(int at, int screenSize, int size) {
    return (int)(((2LL * at + 1) * screenSize - 1) / (2LL * size));
}

static void place(int width, int height) {
    pictureWidth = width;
    pictureHeight = height;
    if (width * 3 <= height * 4) {
        pictureHeight = (width * 3 + 2) / 4;
    } else {
        pictureWidth = (height * 4 + 1) / 3;
    }
    pictureX = (width - pictureWidth) / 2;
    pictureY = (height - pictureHeight) / 2;
    columnOf = malloc(sizeof *columnOf * (size_t)pictureWidth);
    for (int x = 0; x < pictureWidth; ++x) {
        columnOf[x] = screenCoordinate(x, screenWidth, pictureWidth);
    }
    for (int row = 0; row <= screenHeight; ++row) {
        firstRowOf[row] = pictureHeight;
    }
    for (int y = pictureHeight - 1; y >= 0; --y) {
        firstRowOf[screenCoordinate(y, screenHeight, pictureHeight)] = y;
    }
    for (int row = screenHeight - 1; row >= 0; --row) {
        if (firstRowOf[row + 1] < firstRowOf[row]) {
            firstRowOf[row] = firstRowOf[row + 1];
        }
    }
}

static void drawRow(const uint8_t* screen, int row, XImage* image) {
    const int first = firstRowOf[row];
    const int end = firstRowOf[row + 1];
    if (first == end) {
        return;
    }
    uint32_t* out =
        (uint32_t*)(image->data + (size_t)(pictureY + first) * image->bytes_per_line) + pictureX;
    const uint8_t* source = screen + row * screenWidth;
    for (int x = 0; x < pictureWidth; ++x) {
        out[x] = palette[source[columnOf[x]]];
    }
    for (int y = first + 1; y < end; ++y) {
        memcpy((char*)out + (size_t)(y - first) * image->bytes_per_line, out,
               (size_t)pictureWidth * 4);
    }
}

int main(int argc, char** argv) {
    if (argc != 5 || !readScreens(argv[4])) {
        fprintf(stderr,
                "floor_xshm: usage: floor_xshm TITLE WIDTH HEIGHT SCREENS, SCREENS a "
                "file of lines \"screen HEX\"\n");
        return 1;
    }
    const int width = atoi(argv[2]);
    const int height = atoi(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || width <= 0 || height <= 0) {
        fprintf(stderr, "floor_xshm: no display, or no size\n");
        return 1;
    }
    place(width, height);
    int screenNumber = DefaultScreen(display);
    Window window =
        XCreateSimpleWindow(display, RootWindow(display, screenNumber), 0, 0, (unsigned)width,
                            (unsigned)height, 0, 0, BlackPixel(display, screenNumber));
    XStoreName(display, window, argv[1]);
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XShmSegmentInfo segment;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screenNumber),
                                    (unsigned)DefaultDepth(display, screenNumber), ZPixmap, NULL,
                                    &segment, (unsigned)width, (unsigned)height);
    const size_t imageBytes = (size_t)image->bytes_per_line * (size_t)height;
    segment.shmid = shmget(IPC_PRIVATE, imageBytes, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL);
    memset(image->data, 0, imageBytes);
    GC gc = XCreateGC(display, window, 0, NULL);
    int completion = XShmGetEventBase(display) + ShmCompletion;
    XMapWindow(display, window);

    int shown = 0;
    for (int row = 0; row < screenHeight; ++row) {
        drawRow(screens, row, image);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) {
            break;
        }
        if (event.type == Expose) {
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, (unsigned)width, (unsigned)height,
                         False);
            XSync(display, False);
            continue;
        }
        if (event.type != KeyPress) {
            continue;
        }
        const uint8_t* before = screens + (size_t)shown * screenBytes;
        shown = (shown + 1) % screenCount;
        const uint8_t* screen = screens + (size_t)shown * screenBytes;
        // Runs of changed picture rows: the first row and one past the last of each.
        int runs[screenHeight][2];
        int runCount = 0;
        for (int row = 0; row < screenHeight; ++row) {
            const size_t at = (size_t)row * screenWidth;
            if (memcmp(before + at, screen + at, screenWidth) == 0 ||
                firstRowOf[row] == firstRowOf[row + 1]) {
                continue;
            }
            drawRow(screen, row, image);
            if (runCount > 0 && runs[runCount - 1][1] == firstRowOf[row]) {
                runs[runCount - 1][1] = firstRowOf[row + 1];
            } else {
                runs[runCount][0] = firstRowOf[row];
                runs[runCount][1] = firstRowOf[row + 1];
                ++runCount;
            }
        }
        for (int i = 0; i < runCount; ++i) {
            const int y = pictureY + runs[i][0];
            XShmPutImage(display, window, gc, image, pictureX, y, pictureX, y,
                         (unsigned)pictureWidth, (unsigned)(runs[i][1] - runs[i][0]),
                         i == runCount - 1);
        }
        if (runCount > 0) {
            do {
                XNextEvent(display, &event);
            } while (event.type != completion);
        }
    }
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    return 0;
}
