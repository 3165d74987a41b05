#pragma once
// The atoms the shell speaks with, interned once per connection.
#include <X11/Xlib.h>

namespace orv::x11 {

struct ShellAtoms {
  Atom wmProtocols, wmDeleteWindow, wmTakeFocus;
  Atom focusRequest;  // our own: "give the browser the keyboard focus"
  Atom closeNow;      // our own: "close without asking the page" (it agreed, or the launch failed)
  Atom netWmName, netWmIcon, netWmPid, utf8String;
};

ShellAtoms internShellAtoms(Display* display);

// Sends a client message to the main window; the only way other threads ask the event loop to act.
void postToMainWindow(Display* display, Window main, Atom type, long data0);

}  // namespace orv::x11
