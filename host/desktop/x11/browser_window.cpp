/*
 * Takes a browser window that already exists and makes it part of the main window. Embedding
 * unmaps it, waits until it sits on the root, re-parents it, checks the result, and only then
 * stores the handle in shellWindows(), which the resize and focus functions read, so both do
 * nothing before that. Later focus requests come from a detached thread that posts messages to the
 * main window instead of setting the focus itself.
 */
#include "desktop/x11/browser_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "desktop/x11/browser_process.h"
#include "desktop/x11/display.h"
#include "desktop/x11/shell_atoms.h"
#include "desktop/x11/shell_windows.h"

namespace orv::x11 {

namespace {

using namespace std::chrono_literals;

// After the embedding the page asks for the focus again as the browser settles.
constexpr std::array kFocusSchedule{0ms, 100ms, 300ms, 700ms, 1400ms};
// With a poll every 20 ms this allows about 50 looks; after the limit the embedding goes ahead
// anyway and its own parent check decides.
constexpr auto kFrameReleaseLimit = 1000ms;
constexpr auto kFramePoll = 20ms;

// Gives 0 when the query fails, for instance because the window is gone. Xlib allocates the child
// list even though only the parent is wanted, so it is freed here.
Window parentOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// A window manager lets go of a window it framed when the window is unmapped, and puts it back
// on the root; re-parenting before that would be undone.
void waitForFrameRelease(Display* display, Window window) {
  Window root = DefaultRootWindow(display);
  auto deadline = std::chrono::steady_clock::now() + kFrameReleaseLimit;
  while (parentOf(display, window) != root && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kFramePoll);
}

void startFocusSchedule(std::string displayName) {
  std::thread([name = std::move(displayName)] {
    DisplayHandle owned = openDisplayNamed(name.c_str());
    if (!owned) return;
    Display* display = owned.get();
    Atom focusRequest = internShellAtoms(display).focusRequest;
    auto start = std::chrono::steady_clock::now();
    for (auto delay : kFocusSchedule) {
      // Delays count from the common start, not from the previous round: the gaps are 100, 200,
      // 400 and 700 ms, and the last request goes out at 1.4 s.
      std::this_thread::sleep_until(start + delay);
      Window main = shellWindows().main;
      if (main && !shellClosing()) postToMainWindow(display, main, focusRequest, 0);
    }
  }).detach();
}

}  // namespace

Result<void> embedBrowserWindow(Display* display, Window browser, Window main) {
  XUnmapWindow(display, browser);
  // The unmap must have reached the server before the parent is polled.
  XSync(display, False);
  waitForFrameRelease(display, browser);
  XReparentWindow(display, browser, main, 0, 0);
  XSync(display, False);
  // XReparentWindow does not report a server refusal, so the parent is read back.
  if (parentOf(display, browser) != main)
    return fail("could not attach the Velmora interface to the native window");
  // Stored before the resize, because resizeBrowser takes the handle from here.
  shellWindows().browser = browser;
  XMapWindow(display, browser);
  resizeBrowser(display);
  XSync(display, False);
  startFocusSchedule(DisplayString(display));
  return {};
}

void resizeBrowser(Display* display) {
  Window main = shellWindows().main, browser = shellWindows().browser;
  XWindowAttributes client{};
  if (!main || !browser || !XGetWindowAttributes(display, main, &client)) return;
  // X refuses a width or height of 0, hence the minimum of 1.
  XMoveResizeWindow(display, browser, 0, 0, static_cast<unsigned>(std::max(client.width, 1)),
                    static_cast<unsigned>(std::max(client.height, 1)));
  XFlush(display);
}

void focusBrowserInputSurface(Display* display) {
  Window main = shellWindows().main, browser = shellWindows().browser;
  if (!main || !browser) return;
  XRaiseWindow(display, main);
  XSetInputFocus(display, browser, RevertToParent, CurrentTime);
  XFlush(display);
}

}  // namespace orv::x11
