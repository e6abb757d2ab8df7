// Waits for the player's window to show its first picture and prints how long that took:
// `first_frame START_NS` with START_NS the launch time on the real-time clock in nanoseconds.
// Polls the X display every half millisecond until a window named "Talven" is mapped and its
// middle pixel is no longer black; gives up after 15 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ns(void) {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// The first mapped window under the root, at any depth, named Talven.
static Window find_window(Display *d, Window w) {
    char *name = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, w, &name) && name) {
        const bool match = strcmp(name, "Talven") == 0;
        XFree(name);
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; i++)
            found = find_window(d, children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: first_frame START_NS\n");
        return 2;
    }
    const double start = strtod(argv[1], nullptr);
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "first_frame: no X display\n");
        return 1;
    }
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; }); // windows come and go while we look
    while (now_ns() - start < 15e9) {
        const Window w = find_window(d, DefaultRootWindow(d));
        XWindowAttributes a;
        if (w && XGetWindowAttributes(d, w, &a)) {
            XImage *img = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
            const unsigned long pixel = img ? XGetPixel(img, 0, 0) : 0;
            if (img)
                XDestroyImage(img);
            if (pixel & 0xFFFFFF) {
                printf("%.1f\n", (now_ns() - start) / 1e6);
                XCloseDisplay(d);
                return 0;
            }
        }
        usleep(500);
    }
    fprintf(stderr, "first_frame: no picture in 15 s\n");
    XCloseDisplay(d);
    return 1;
}
