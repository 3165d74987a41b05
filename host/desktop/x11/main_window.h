#pragma once
// The application's top-level window.
#include <X11/Xlib.h>

#include "common/error.h"
#include "desktop/x11/shell_atoms.h"

namespace orv::x11 {

// Creates the main window (not yet shown) with its title, class, place on the screen and the
// protocols the event loop answers.
Result<Window> createMainWindow(Display* display, const ShellAtoms& atoms);

}  // namespace orv::x11
