// Acts on X windows for the desktop test as a window manager or the user would.
//   focus                 print the window that has the keyboard focus
//   focus <window>        give the keyboard focus to a window
//   close <window>        ask a window to close (WM_DELETE_WINDOW)
//   resize <window> <w> <h>
//   main <pid> <title>    print the top-level window of that process with that title, if any
#include <X11/Xatom.h>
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

// Windows may vanish while they are looked at (a browser starting up makes and drops many);
// such a request fails quietly instead of ending the probe.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

long windowPid(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &left, &data) == Success &&
      data && format == 32 && count == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

bool hasTitle(Display* display, Window window, const char* title) {
  char* name = nullptr;
  bool same = XFetchName(display, window, &name) && name && !std::strcmp(name, title);
  if (name) XFree(name);
  return same;
}

void printMainWindow(Display* display, long pid, const char* title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    if (windowPid(display, children[i]) == pid && hasTitle(display, children[i], title)) {
      std::printf("0x%lx\n", children[i]);
      break;
    }
  }
  if (children) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignoreXError);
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
  } else if (!std::strcmp(command, "main") && argc == 4) {
    printMainWindow(display, std::strtol(argv[2], nullptr, 10), argv[3]);
  } else {
    std::fprintf(stderr, "usage: %s focus [window] | close <window> | resize <window> <width> <height> | main <pid> <title>\n",
                 argv[0]);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
