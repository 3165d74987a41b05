/*
 * Creates the top-level window and gives it the properties a window manager reads: names, class,
 * placement, protocols and process id. Creation is confirmed with the server before the properties
 * are set, and the window stays unmapped, so they are in place when the caller maps it.
 */
#include "desktop/x11/main_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>

#include "common/constants.h"
#include "desktop/window_geometry.h"

namespace orv::x11 {

namespace {

constexpr char kWindowClass[] = "OrvantaNativeV714";
constexpr char kInstanceName[] = "orvanta";
// Structure events bring size changes and the destruction that ends the event loop. Client
// messages need no mask.
constexpr long kEventMask =
    StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask;

// The title is set twice: as the older WM_NAME and as UTF-8 in _NET_WM_NAME, for window managers
// that prefer it.
void setNames(Display* display, Window window, const ShellAtoms& atoms) {
  std::string title(kProductTitle);
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // XClassHint has non-const members, hence the casts; XSetClassHint only reads the strings.
  XClassHint hint{const_cast<char*>(kInstanceName), const_cast<char*>(kWindowClass)};
  XSetClassHint(display, window, &hint);
}

void setPlacementHints(Display* display, Window window, const WindowRect& rect) {
  XSizeHints size{};
  // These flags mark place and size as chosen by the program, not the user, so a window manager
  // may override them.
  size.flags = PPosition | PSize;
  size.x = rect.x;
  size.y = rect.y;
  size.width = rect.width;
  size.height = rect.height;
  XSetWMNormalHints(display, window, &size);
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  // Tells the window manager that it may give this window the keyboard focus.
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(display, window, &wm);
}

void setProtocols(Display* display, Window window, const ShellAtoms& atoms) {
  // With WM_DELETE_WINDOW listed, the close button arrives as a message that can be answered;
  // without it, the window manager may cut the connection.
  Atom protocols[] = {atoms.wmDeleteWindow, atoms.wmTakeFocus};
  XSetWMProtocols(display, window, protocols, 2);
  // A long, not a pid_t, because format 32 data is read as C longs.
  long pid = ::getpid();
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

Result<Window> createMainWindow(Display* display, const ShellAtoms& atoms) {
  int screen = DefaultScreen(display);
  WindowRect rect = mainWindowRect(DisplayWidth(display, screen), DisplayHeight(display, screen));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = kEventMask;
  Window window = XCreateWindow(display, RootWindow(display, screen), rect.x, rect.y,
                                static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XWindowAttributes made{};
  // XCreateWindow hands out an id before the server has judged the request, so a refusal shows
  // only in the attribute query.
  XSync(display, False);
  if (!window || !XGetWindowAttributes(display, window, &made)) return fail("the X server refused the window");
  setNames(display, window, atoms);
  setPlacementHints(display, window, rect);
  setProtocols(display, window, atoms);
  return window;
}

}  // namespace orv::x11
