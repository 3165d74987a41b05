#pragma once
// The main window's icon, from the icon file of the embedded web tree.
#include <X11/Xlib.h>

#include <string_view>
#include <vector>

#include "desktop/x11/window.h"

namespace orv::x11 {

// For every 32-bit bitmap picture of an .ico file: width, height, then its pixels as 0xAARRGGBB,
// row by row from the top, as the _NET_WM_ICON property takes them. Pictures stored as PNG, other
// depths and damaged entries are skipped. Empty when nothing usable is found.
std::vector<unsigned long> icoToNetWmIcon(std::string_view ico);

// Copies assets/Orvanta.ico to Orvanta.ico in the cache folder and sets _NET_WM_ICON from that
// copy. Any failure leaves the window with the default icon, silently.
void setWindowIcon(Display* display, Window window, const ShellAtoms& atoms);

}  // namespace orv::x11
