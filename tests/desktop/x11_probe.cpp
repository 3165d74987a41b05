// Acts on X windows for the desktop test as a window manager or the user would.
//   focus                 print the window that has the keyboard focus
//   focus <window>        give the keyboard focus to a window
//   close <window>        ask a window to close (WM_DELETE_WINDOW)
//   resize <window> <w> <h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window windowArg(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

void requestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const char* command = argc > 1 ? argv[1] : "";
  if (!std::strcmp(command, "focus") && argc == 2) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    std::printf("0x%lx\n", focus);
  } else if (!std::strcmp(command, "focus") && argc == 3) {
    XSetInputFocus(display, windowArg(argv[2]), RevertToParent, CurrentTime);
  } else if (!std::strcmp(command, "close") && argc == 3) {
    requestClose(display, windowArg(argv[2]));
  } else if (!std::strcmp(command, "resize") && argc == 5) {
    XResizeWindow(display, windowArg(argv[2]), static_cast<unsigned>(std::atoi(argv[3])),
                  static_cast<unsigned>(std::atoi(argv[4])));
  } else {
    std::fprintf(stderr, "usage: %s focus [window] | close <window> | resize <window> <width> <height>\n", argv[0]);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
