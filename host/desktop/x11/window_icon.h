#pragma once
// The main window's icon, from the icon file of the embedded web tree.
#include <X11/Xlib.h>

#include "desktop/x11/shell_atoms.h"

namespace orv::x11 {

// Copies assets/Orvanta.ico to Orvanta.ico in the cache folder and sets _NET_WM_ICON from that
// copy. Any failure leaves the window with the default icon, silently.
void setWindowIcon(Display* display, Window window, const ShellAtoms& atoms);

}  // namespace orv::x11
