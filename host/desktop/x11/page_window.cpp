/*
 * Searches the window tree depth first for a visible browser window with the wanted title and
 * returns the first match. Title, class and map state must all fit, so another program's window
 * with the same title is passed over. Nothing is remembered between calls, which lets a caller
 * repeat the search until the window appears.
 */
#include "desktop/x11/page_window.h"

#include <X11/Xutil.h>

#include <array>
#include <string_view>

namespace orv::x11 {

namespace {

// The root's children are searched with 2 levels left, their children with 1 and the next with 0,
// where the descent stops.
constexpr int kLevelsBelowTop = 2;
constexpr std::array<std::string_view, 3> kBrowserClasses{"Microsoft-edge", "Google-chrome", "Chromium"};

// Prefers the UTF-8 name and falls back to WM_NAME when that is absent, of another type or empty.
std::string windowName(Display* display, Window window, const ShellAtoms& atoms) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The length counts 32-bit units, so at most 4096 bytes are read.
  if (XGetWindowProperty(display, window, atoms.netWmName, 0, 1024, False, atoms.utf8String, &type, &format,
                         &count, &after, &data) == Success && data && type == atoms.utf8String && format == 8) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  // Freed outside the branch, as data may be allocated even when its type or format does not fit.
  if (data) XFree(data);
  if (!name.empty()) return name;
  char* legacy = nullptr;
  if (XFetchName(display, window, &legacy) && legacy) {
    name = legacy;
    XFree(legacy);
  }
  return name;
}

// The comparison is exact, including case. Both hint strings belong to the caller and are freed
// separately.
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

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Without the check for an empty title, every unnamed browser window would match.
bool isPageWindow(Display* display, Window window, const std::string& title, const ShellAtoms& atoms) {
  return !title.empty() && windowName(display, window, atoms) == title && hasBrowserClass(display, window) &&
         isViewable(display, window);
}

// A window that vanished during the search gives 0 for its branch, and its siblings are still
// tried. The excluded window is skipped with everything inside it.
Window searchBelow(Display* display, Window parent, int levels, Window exclude, const std::string& title,
                   const ShellAtoms& atoms) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  // A match ends the loop by its condition instead of a return, so the child list is still freed.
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

Window findPageWindow(Display* display, Window exclude, const std::string& title, const ShellAtoms& atoms) {
  return searchBelow(display, DefaultRootWindow(display), kLevelsBelowTop, exclude, title, atoms);
}

}  // namespace orv::x11
