#pragma once
// An X connection with one owner: closed when the owner goes, on every way out.
#include <X11/Xlib.h>

#include <memory>

namespace orv::x11 {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Empty when the display cannot be opened.
inline DisplayHandle openDisplayNamed(const char* name) { return DisplayHandle(XOpenDisplay(name)); }

}  // namespace orv::x11
