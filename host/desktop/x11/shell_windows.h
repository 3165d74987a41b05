#pragma once
// The windows shared by the event loop, the launch task and the dialogs. Each handle is one
// word, written and read whole; 0 means "not there".
#include <X11/Xlib.h>

#include <atomic>

namespace orv::x11 {

struct ShellWindows {
  std::atomic<Window> main{0};     // set before the launch task starts, never cleared
  std::atomic<Window> browser{0};  // set once embedded, cleared when the browser is ended
};

ShellWindows& shellWindows();

}  // namespace orv::x11
