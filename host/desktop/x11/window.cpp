/*
 * Covers the main window's life up to mapping, the search for the browser's page window, and the
 * state and messages that connect the threads. Atoms are interned first, since creation, search
 * and posting all use them. The window handles live in one static object whose atomic members
 * different threads read and write. Threads other than the event loop reach the main window
 * through postToMainWindow.
 */
#include "desktop/x11/window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <array>
#include <iterator>
#include <string_view>

#include "common/constants.h"
#include "desktop/desktop.h"
#include "desktop/window_geometry.h"

namespace orv {

// Gives 0 until the main window's handle has been stored.
unsigned long mainWindowHandle() { return x11::shellWindows().main.load(); }

namespace x11 {

namespace {

constexpr char kWindowClass[] = "OrvantaNativeV714";
constexpr char kInstanceName[] = "orvanta";
// The event loop receives only what is selected here, apart from client messages, which arrive
// regardless.
constexpr long kEventMask =
    StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask;

// Writes the title in both the older and the UTF-8 property, so that a window manager reading
// either one shows it.
void setNames(Display* display, Window window, const ShellAtoms& atoms) {
  std::string title(kProductTitle);
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // The casts only satisfy the non-const struct members; the constants are not written to.
  XClassHint hint{const_cast<char*>(kInstanceName), const_cast<char*>(kWindowClass)};
  XSetClassHint(display, window, &hint);
}

// Repeats the creation rectangle as a hint, because a window manager places the window by its own
// rules and takes the program's choice as a suggestion.
void setPlacementHints(Display* display, Window window, const WindowRect& rect) {
  XSizeHints size{};
  size.flags = PPosition | PSize;
  size.x = rect.x;
  size.y = rect.y;
  size.width = rect.width;
  size.height = rect.height;
  XSetWMNormalHints(display, window, &size);
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(display, window, &wm);
}

// Announces the two messages the event loop answers: a request to close and an offer of the
// keyboard focus.
void setProtocols(Display* display, Window window, const ShellAtoms& atoms) {
  Atom protocols[] = {atoms.wmDeleteWindow, atoms.wmTakeFocus};
  XSetWMProtocols(display, window, protocols, 2);
  // Format 32 properties are passed as C longs, so a 4-byte pid would be read past its end where a
  // long has 8 bytes.
  long pid = ::getpid();
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// Counts the levels under the root's children, so windows up to three steps below the root are
// examined.
constexpr int kLevelsBelowTop = 2;
constexpr std::array<std::string_view, 3> kBrowserClasses{"Microsoft-edge", "Google-chrome", "Chromium"};

// The result is empty when neither name property can be read, and isPageWindow then finds no
// match.
std::string windowName(Display* display, Window window, const ShellAtoms& atoms) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // Reads up to 1024 units of 4 bytes. A longer title is cut off and does not equal the wanted
  // one.
  if (XGetWindowProperty(display, window, atoms.netWmName, 0, 1024, False, atoms.utf8String, &type, &format,
                         &count, &after, &data) == Success && data && type == atoms.utf8String && format == 8) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  // Xlib may return a buffer even for a property of the wrong type, so it is freed whether or not
  // it was used.
  if (data) XFree(data);
  if (!name.empty()) return name;
  char* legacy = nullptr;
  if (XFetchName(display, window, &legacy) && legacy) {
    name = legacy;
    XFree(legacy);
  }
  return name;
}

// Tests the class part of WM_CLASS, not the instance name. A window without the property is no
// browser.
bool hasBrowserClass(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  bool browser = false;
  if (hint.res_class)
    for (auto cls : kBrowserClasses) browser = browser || cls == hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return browser;
}

// IsViewable requires all ancestors to be mapped as well, so a window inside a hidden frame does
// not count.
bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The title is compared first, so the class and map state of most windows need not be asked for.
bool isPageWindow(Display* display, Window window, const std::string& title, const ShellAtoms& atoms) {
  return !title.empty() && windowName(display, window, atoms) == title && hasBrowserClass(display, window) &&
         isViewable(display, window);
}

// Depth first: a child is tested before its own children, and a matching child is not searched
// further. With levels at 0 the children are tested but not entered.
Window searchBelow(Display* display, Window parent, int levels, Window exclude, const std::string& title,
                   const ShellAtoms& atoms) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  // Ends through the condition on found, so that the list is freed on a match too.
  for (unsigned i = 0; i < count && !found; ++i) {
    Window child = children[i];
    if (child == exclude) continue;
    if (isPageWindow(display, child, title, atoms)) found = child;
    else if (levels > 0) found = searchBelow(display, child, levels - 1, exclude, title, atoms);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

ShellAtoms internShellAtoms(Display* display) {
  // Position ties each name to a field of ShellAtoms; a name inserted in the middle would shift
  // all later fields.
  std::array names{"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_ORVANTA_FOCUS_REQUEST", "_ORVANTA_CLOSE",
                   "_NET_WM_NAME", "_NET_WM_ICON",     "_NET_WM_PID",   "UTF8_STRING"};
  std::array<Atom, std::size(names)> atoms{};
  // One call fetches all names in a single round trip. Unknown names are created, so whichever
  // client asks first gets the same atom as later ones.
  XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

void postToMainWindow(Display* display, Window main, Atom type, long data0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = main;
  event.xclient.message_type = type;
  // Format 32 selects the long array of the message data, which is filled below.
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers it to the window's owner, whoever sends it.
  XSendEvent(display, main, False, NoEventMask, &event);
  // Without the flush the message could stay in the buffer of a connection that reads no events.
  XFlush(display);
}

ShellWindows& shellWindows() {
  // Created on first use; the language makes that initialisation happen once even when threads
  // race for it.
  static ShellWindows windows;
  return windows;
}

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
  // Waits until the server has handled the creation. The attribute query then tells a real window
  // from an id whose request was refused.
  XSync(display, False);
  if (!window || !XGetWindowAttributes(display, window, &made)) return fail("the X server refused the window");
  setNames(display, window, atoms);
  setPlacementHints(display, window, rect);
  setProtocols(display, window, atoms);
  return window;
}

// Starts at the root of the default screen; windows on other screens are not seen.
Window findPageWindow(Display* display, Window exclude, const std::string& title, const ShellAtoms& atoms) {
  return searchBelow(display, DefaultRootWindow(display), kLevelsBelowTop, exclude, title, atoms);
}

}  // namespace x11

}  // namespace orv
