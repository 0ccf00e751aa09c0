// Measures a windowed program from outside, as the player gets it, on the X display.
//
//   window_turns start-up TITLE COMMAND...
//     Starts COMMAND and prints the milliseconds from its exec to the first content of its
//     window (named TITLE) that is not all black: for the game, the prompt on screen. Then
//     ends it with SIGTERM.
//   window_turns turns TITLE PID COUNT [TEXT]
//     Types TEXT and Enter into the window TITLE of process PID (when given), then presses
//     D and A in turn COUNT times (in the game: a turn right and back, each showing another
//     view), one press after the picture changed for the one before. Prints the
//     process's CPU time per press in ms (all its threads), the median ms from a press to the
//     first change of the window's content, and the process's peak resident memory in MB.
//     With PACE_MS in the environment each press comes that many ms after the one before (a
//     player's pace), otherwise 3 ms after the picture changed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int damageBase;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window findWindow(Display* display, const char* title) {
    Window root, parent, *children = NULL;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = NULL;
            if (XFetchName(display, children[i], &name) && name != NULL) {
                if (strcmp(name, title) == 0) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        XFree(children);
    }
    return found;
}

// Waits for the next damage to the window; false after `limit` ms without one.
static int waitDamage(Display* display, Damage damage, double limit) {
    double until = now() + limit;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageBase + XDamageNotify) {
                XDamageSubtract(display, damage, None, None);
                return 1;
            }
        }
        if (now() > until) {
            return 0;
        }
        usleep(50);
    }
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

// Whether the rectangle of the window holds a pixel that is not black. It is read in bands
// of rows, and the reading stops at the first lit pixel, so that a picture lit at its top is
// found without fetching the whole window.
static int litIn(Display* display, Window window, int x, int y, int width, int height) {
    enum { band = 32 };
    for (int top = y; top < y + height; top += band) {
        const int rows = top + band < y + height ? band : y + height - top;
        XImage* image =
            XGetImage(display, window, x, top, (unsigned)width, (unsigned)rows, AllPlanes, ZPixmap);
        if (image == NULL) {
            return 0;  // not viewable (yet, or any more)
        }
        int lit = 0;
        for (int row = 0; row < image->height && !lit; ++row) {
            for (int column = 0; column < image->width && !lit; ++column) {
                lit = (XGetPixel(image, column, row) & 0xFFFFFF) != 0;
            }
        }
        XDestroyImage(image);
        if (lit) {
            return 1;
        }
    }
    return 0;
}

static int wholeWindowLit(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           litIn(display, window, 0, 0, attributes.width, attributes.height);
}

static int named(Display* display, Window window, const char* title) {
    char* name = NULL;
    int same = XFetchName(display, window, &name) && name != NULL && strcmp(name, title) == 0;
    if (name != NULL) {
        XFree(name);
    }
    return same;
}

// The program's window is found through the root window's events (a top-level window mapped,
// or one that gets its name), not by polling the window tree, so that the measure sends the
// display server nothing while the program starts; then each damaged rectangle is read, and
// only it. A window of a program that starts may be replaced by another before it shows
// anything (a renderer that needs a window of another kind): a newer window of the same name
// is taken instead.
static int startUp(Display* display, const char* title, char** command) {
    for (int i = 0; i < 2000 && findWindow(display, title) != 0; ++i) {
        usleep(10000);  // the window of an earlier run is still going
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const Atom wmName = XInternAtom(display, "WM_NAME", False);
    double start = now();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    Window window = 0;
    Damage damage = 0;
    int lit = 0;
    while (!lit) {
        if (now() - start > 20000) {
            fprintf(stderr, "window_turns: no content in a window %s\n", title);
            kill(child, SIGTERM);
            waitpid(child, NULL, 0);
            return 1;
        }
        if (!XPending(display)) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            struct timeval wait = {0, 100000};
            select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        Window candidate = 0;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Its name may come after this: its property changes are watched too.
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            candidate = event.xcreatewindow.window;
        } else if (event.type == MapNotify && event.xmap.event == root) {
            candidate = event.xmap.window;
        } else if (event.type == PropertyNotify && event.xproperty.atom == wmName) {
            candidate = event.xproperty.window;
        } else if (event.type == damageBase + XDamageNotify && window != 0) {
            const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)&event;
            if (notify->damage == damage) {
                lit = litIn(display, window, notify->area.x, notify->area.y, notify->area.width,
                            notify->area.height);
            }
        }
        if (candidate != 0 && candidate != window && named(display, candidate, title)) {
            window = candidate;
            damage = XDamageCreate(display, window, XDamageReportRawRectangles);
            XSync(display, False);
            lit = wholeWindowLit(display, window);  // content put before the damage was made
        }
    }
    printf("%.2f\n", now() - start);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    return 0;
}

static double cpuMs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    double total = 0;
    struct dirent* task;
    while (tasks != NULL && (task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') {
            continue;
        }
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, task->d_name);
        FILE* file = fopen(stat, "r");
        unsigned long long ns = 0;
        if (file != NULL && fscanf(file, "%llu", &ns) == 1) {
            total += ns / 1e6;
        }
        if (file != NULL) {
            fclose(file);
        }
    }
    if (tasks != NULL) {
        closedir(tasks);
    }
    return total;
}

static double peakMb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    double kb = 0;
    while (file != NULL && fgets(line, sizeof line, file)) {
        if (sscanf(line, "VmHWM: %lf", &kb) == 1) {
            break;
        }
    }
    if (file != NULL) {
        fclose(file);
    }
    return kb / 1024;
}

static void press(Display* display, KeySym key) {
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

static int compareDoubles(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static int turns(Display* display, const char* title, pid_t pid, int count, const char* text) {
    Window window = 0;
    for (int i = 0; i < 2000 && (window = findWindow(display, title)) == 0; ++i) {
        usleep(10000);
    }
    if (window == 0) {
        fprintf(stderr, "window_turns: no window %s\n", title);
        return 1;
    }
    XWindowAttributes attributes;
    for (int i = 0; i < 2000; ++i) {
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            break;
        }
        usleep(10000);
    }
    // A window that a renderer replaced while the program started is gone by now: the window
    // is looked up again.
    usleep(300000);
    window = findWindow(display, title);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    if (text != NULL) {
        for (const char* c = text; *c; ++c) {
            press(display, XStringToKeysym((char[]){*c, 0}));
            usleep(20000);
        }
        press(display, XK_Return);
        usleep(500000);
    }
    while (waitDamage(display, damage, 100)) {
    }
    const char* paceSetting = getenv("PACE_MS");
    const double pace = paceSetting != NULL ? atof(paceSetting) : 0;
    double* latency = calloc(count, sizeof *latency);
    double cpuBefore = cpuMs(pid);
    for (int i = 0; i < count; ++i) {
        double pressed = now();
        press(display, i % 2 == 0 ? XK_d : XK_a);
        // Under load the first press may come before the window takes the focus: it is made
        // again, at most twice.
        int changed = waitDamage(display, damage, 2000);
        for (int again = 0; !changed && i == 0 && again < 2; ++again) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            pressed = now();
            press(display, XK_d);
            changed = waitDamage(display, damage, 2000);
        }
        if (!changed) {
            fprintf(stderr, "window_turns: the picture did not change on press %d\n", i + 1);
            return 1;
        }
        latency[i] = now() - pressed;
        // The rest of the turn's puts arrive before the next press.
        double next = pace > 0 ? pressed + pace : now() + 3;
        if (next > now()) {
            usleep((useconds_t)((next - now()) * 1000));
        }
        while (waitDamage(display, damage, 0)) {
        }
    }
    double cpu = (cpuMs(pid) - cpuBefore) / count;
    qsort(latency, count, sizeof *latency, compareDoubles);
    printf("%.4f %.4f %.1f\n", cpu, latency[count / 2], peakMb(pid));
    return 0;
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    int errorBase;
    if (display == NULL || !XDamageQueryExtension(display, &damageBase, &errorBase) || argc < 4) {
        fprintf(stderr,
                "usage: window_turns start-up TITLE COMMAND... | turns TITLE PID COUNT "
                "[TEXT] (with a display offering DAMAGE)\n");
        return 2;
    }
    // Windows of the program may go at any time (one replaced while it starts, all at its end).
    XSetErrorHandler(ignoreErrors);
    if (strcmp(argv[1], "start-up") == 0) {
        return startUp(display, argv[2], argv + 3);
    }
    if (strcmp(argv[1], "turns") == 0 && argc >= 5) {
        return turns(display, argv[2], (pid_t)atoi(argv[3]), atoi(argv[4]),
                     argc > 5 ? argv[5] : NULL);
    }
    return 2;
}
