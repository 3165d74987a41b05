#pragma once
// Keyboard focus and input for the browser window inside the main window.
#include <X11/Xlib.h>

#include <string>

namespace orv::x11 {

// Raises the main window and gives the browser window the keyboard focus; nothing before embedding.
void focusBrowserInputSurface(Display* display);

// Asks the event loop for the focus a few times over the next seconds, on a connection of its
// own, as the browser settles after the embedding.
void startFocusSchedule(std::string displayName);

// FocusIn details that mean the main window itself got the focus, not a window inside it.
bool focusReachedMainWindow(int detail);

// A key that reached the main window itself goes on to the browser as it came.
void forwardKey(Display* display, XEvent event, Window browser);

}  // namespace orv::x11
