/*
 * Gives each connection the atoms for window properties and messages, and wraps the sending of a
 * 32-bit client message to the main window.
 */
#include "desktop/x11/shell_atoms.h"

#include <array>
#include <iterator>

namespace orv::x11 {

ShellAtoms internShellAtoms(Display* display) {
  // The order must follow the fields of ShellAtoms, as the values are assigned by position: index
  // 3 becomes focusRequest.
  std::array names{"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_ORVANTA_FOCUS_REQUEST", "_ORVANTA_CLOSE",
                   "_NET_WM_NAME", "_NET_WM_ICON",     "_NET_WM_PID",   "UTF8_STRING"};
  std::array<Atom, std::size(names)> atoms{};
  // False creates names the server does not know yet.
  XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

void postToMainWindow(Display* display, Window main, Atom type, long data0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = main;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers it to the window's owner, whoever sends it.
  XSendEvent(display, main, False, NoEventMask, &event);
  // Senders may sleep or close their connection next, so the message is pushed out now.
  XFlush(display);
}

}  // namespace orv::x11
