#pragma once
// Finding the browser's window that shows the page.
#include <X11/Xlib.h>

#include <string>

#include "desktop/x11/shell_atoms.h"

namespace orv::x11 {

// A viewable window other than `exclude`, named exactly `title`, whose WM_CLASS class is a
// browser's. Looks at the root's children and two levels below them, where a window manager
// keeps the client windows inside its frames. 0 when there is none.
Window findPageWindow(Display* display, Window exclude, const std::string& title, const ShellAtoms& atoms);

}  // namespace orv::x11
