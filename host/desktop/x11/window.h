#pragma once
// The shell's windows: X connections, the atoms the shell speaks with, the window handles the
// threads share, the main window and the browser's window that shows the page.
#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <string>

#include "common/error.h"

namespace orv::x11 {

// An X connection with one owner: closed when the owner goes, on every way out.
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Empty when the display cannot be opened.
inline DisplayHandle openDisplayNamed(const char* name) { return DisplayHandle(XOpenDisplay(name)); }

// The atoms, interned once per connection.
struct ShellAtoms {
  Atom wmProtocols, wmDeleteWindow, wmTakeFocus;
  Atom focusRequest;  // our own: "give the browser the keyboard focus"
  Atom closeNow;      // our own: "close without asking the page" (it agreed, or the launch failed)
  Atom netWmName, netWmIcon, netWmPid, utf8String;
};

ShellAtoms internShellAtoms(Display* display);

// Sends a client message to the main window; the only way other threads ask the event loop to act.
void postToMainWindow(Display* display, Window main, Atom type, long data0);

// The windows shared by the event loop, the launch task and the dialogs. Each handle is one
// word, written and read whole; 0 means "not there".
struct ShellWindows {
  std::atomic<Window> main{0};     // set before the launch task starts, never cleared
  std::atomic<Window> browser{0};  // set once embedded, cleared when the browser is ended
};

ShellWindows& shellWindows();

// Creates the main window (not yet shown) with its title, class, place on the screen and the
// protocols the event loop answers.
Result<Window> createMainWindow(Display* display, const ShellAtoms& atoms);

// A viewable window other than `exclude`, named exactly `title`, whose WM_CLASS class is a
// browser's. Looks at the root's children and two levels below them, where a window manager
// keeps the client windows inside its frames. 0 when there is none.
Window findPageWindow(Display* display, Window exclude, const std::string& title, const ShellAtoms& atoms);

}  // namespace orv::x11
