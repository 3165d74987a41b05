#pragma once
// The browser's window inside the main window: embedding, fitting and keyboard focus.
#include <X11/Xlib.h>

#include <string>

#include "common/error.h"

namespace orv::x11 {

// Makes the browser's top-level window a child of the main window filling its client area, sets
// the browser window handle and starts the focus schedule. Runs on the launch task's connection.
Result<void> embedBrowserWindow(Display* display, Window browser, Window main);

// Fits the browser window to the main window's client area; nothing when either is missing.
void resizeBrowser(Display* display);

// Raises the main window and gives the browser window the keyboard focus; nothing before embedding.
void focusBrowserInputSurface(Display* display);

}  // namespace orv::x11
