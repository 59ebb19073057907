// A window manager that gives every window one place and size, whatever the
// window asks for: its full-screen request, its position and its size are all
// refused, as some desktops refuse them.
//   stubbornwm X Y WIDTH HEIGHT
// Prints "ready" once it manages the display of $DISPLAY; ends with 1 where
// another window manager has it.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Place {
    int16_t x, y;
    uint16_t width, height;
};

void place(xcb_connection_t* connection, xcb_window_t window, const Place& at)
{
    const uint32_t values[] = {uint32_t(at.x), uint32_t(at.y), at.width, at.height, 0};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                         values);
    // A refused request is answered with where the window is, as a window
    // manager tells a window it did not move.
    xcb_configure_notify_event_t notify;
    std::memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    notify.event = window;
    notify.window = window;
    notify.x = at.x;
    notify.y = at.y;
    notify.width = at.width;
    notify.height = at.height;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: stubbornwm X Y WIDTH HEIGHT\n");
        return 2;
    }
    const Place at{int16_t(std::atoi(argv[1])), int16_t(std::atoi(argv[2])), uint16_t(std::atoi(argv[3])),
                   uint16_t(std::atoi(argv[4]))};
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "stubbornwm: no display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t managing = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, managing)) {
        std::free(error);
        std::fprintf(stderr, "stubbornwm: another window manager runs\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        switch (event->response_type & ~0x80) {
        case XCB_MAP_REQUEST: {
            const auto* request = reinterpret_cast<xcb_map_request_event_t*>(event);
            place(connection, request->window, at);
            xcb_map_window(connection, request->window);
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            place(connection, reinterpret_cast<xcb_configure_request_event_t*>(event)->window, at);
            break;
        default: // full-screen and other requests: ignored
            break;
        }
        xcb_flush(connection);
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
