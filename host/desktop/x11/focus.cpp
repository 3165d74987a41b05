/*
 * Directs keyboard focus and stray key events from the main window to the browser window inside
 * it. The schedule thread only posts focusRequest messages; whoever handles them calls
 * focusBrowserInputSurface, which reads both handles from shellWindows().
 */
#include "desktop/x11/focus.h"

#include <array>
#include <chrono>
#include <thread>

#include "desktop/x11/browser.h"
#include "desktop/x11/window.h"

namespace orv::x11 {

namespace {

using namespace std::chrono_literals;

// After the embedding the page asks for the focus again as the browser settles.
constexpr std::array kFocusSchedule{0ms, 100ms, 300ms, 700ms, 1400ms};

}  // namespace

void focusBrowserInputSurface(Display* display) {
  Window main = shellWindows().main, browser = shellWindows().browser;
  if (!main || !browser) return;
  XRaiseWindow(display, main);
  XSetInputFocus(display, browser, RevertToParent, CurrentTime);
  XFlush(display);
}

void startFocusSchedule(std::string displayName) {
  std::thread([name = std::move(displayName)] {
    // The thread keeps this connection for itself and closes it when the schedule ends.
    DisplayHandle owned = openDisplayNamed(name.c_str());
    if (!owned) return;
    Display* display = owned.get();
    Atom focusRequest = internShellAtoms(display).focusRequest;
    auto start = std::chrono::steady_clock::now();
    for (auto delay : kFocusSchedule) {
      std::this_thread::sleep_until(start + delay);
      Window main = shellWindows().main;
      if (main && !shellClosing()) postToMainWindow(display, main, focusRequest, 0);
    }
  }).detach();
}

// Other details, such as NotifyVirtual or NotifyPointer, are turned down: there the focus went to
// a window inside or merely follows the pointer.
bool focusReachedMainWindow(int detail) {
  return detail == NotifyAncestor || detail == NotifyNonlinear || detail == NotifyInferior;
}

// The event is a copy, so retargeting it leaves the caller's event as it was.
void forwardKey(Display* display, XEvent event, Window browser) {
  event.xkey.window = browser;
  event.xkey.subwindow = None;
  // Propagation is off; otherwise a key the browser did not select could climb back to the main
  // window and be forwarded again.
  XSendEvent(display, browser, False, event.type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
}

}  // namespace orv::x11
