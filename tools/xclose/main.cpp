// xclose TITLE [SECONDS]: waits for a top-level X window whose title is TITLE
// and asks it to close, as the title bar's close button does. Exit status 0
// when the request was sent, 1 when no such window appeared in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Reads _NET_WM_NAME asking for type UTF8_STRING; the length 1024 is in 32-bit units, so at most
// 4096 bytes are read. An empty string comes back when the property cannot be read.
std::string windowTitle(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Checks only the direct children of the root window and returns the first one whose title matches
// exactly, or 0 when none does.
Window findWindow(Display* display, const std::string& wanted)
{
    // root also receives the root that XQueryTree reports back.
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            if (windowTitle(display, children[i]) == wanted)
                found = children[i];
        XFree(children);
    }
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: xclose TITLE [SECONDS]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    // atoi gives 0 for text such as "abc", which puts the deadline at now, so only one search is
    // made.
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xclose: no display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Window window = 0;
    // The search runs before the clock test, so there is always at least one try. At the default
    // 30 seconds with 100 ms sleeps, that is about 300 tries.
    while (!(window = findWindow(display, wanted)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!window) {
        std::fprintf(stderr, "xclose: no window titled %s\n", wanted.c_str());
        XCloseDisplay(display);
        return 1;
    }
    XEvent event;
    // Zeroing leaves the unused data.l slots at 0.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask, the message goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Sends the queued request to the server.
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
