// The desktop shell on X11: the main window, its event loop and the launch task beside it.
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "desktop/desktop.h"
#include "desktop/session.h"
#include "desktop/x11/browser.h"
#include "desktop/x11/focus.h"
#include "desktop/x11/icon.h"
#include "desktop/x11/window.h"
#include "window_close.h"

namespace orv {

namespace {

using namespace x11;

// Requests on windows that vanish under us (the browser's, a closed main window) fail harmlessly;
// Xlib's default handler would end the process instead.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

Result<DisplayHandle> openDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return fail("no X display is set (DISPLAY is empty)");
  DisplayHandle display = openDisplayNamed(name);
  if (!display) return fail(std::string("cannot open the X display \"") + name + "\"");
  return display;
}

void closeMainWindow(Display* display, Window main) {
  XUnmapWindow(display, main);
  XFlush(display);
  // The browser is ended while its window still exists, so it shuts down in order.
  cleanupBrowser();
  XDestroyWindow(display, main);
  XFlush(display);
}

void handleClientMessage(Display* display, Window main, const ShellAtoms& atoms, WindowClose& windowClose,
                         const XClientMessageEvent& msg) {
  if (msg.message_type == atoms.focusRequest) {
    focusBrowserInputSurface(display);
  } else if (msg.message_type == atoms.closeNow) {
    closeMainWindow(display, main);
  } else if (msg.message_type == atoms.wmProtocols) {
    auto protocol = static_cast<Atom>(msg.data.l[0]);
    if (protocol == atoms.wmDeleteWindow) {
      if (windowClose.requestClose() == WindowClose::Decision::closeNow) closeMainWindow(display, main);
    } else if (protocol == atoms.wmTakeFocus) {
      focusBrowserInputSurface(display);
    }
  }
}

// Once the page agreed to close, the request that brought its answer asks the event loop, on a
// connection of its own.
std::function<void()> closerFor(const char* displayName, Window main, Atom closeNow) {
  return [name = std::string(displayName), main, closeNow] {
    DisplayHandle display = openDisplayNamed(name.c_str());
    if (display) postToMainWindow(display.get(), main, closeNow, 0);
  };
}

// Runs until the main window is destroyed.
void runEventLoop(Display* display, Window main, const ShellAtoms& atoms, WindowClose& windowClose) {
  int width = 0, height = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.xany.window != main) continue;
    switch (event.type) {
      case KeyPress:
      case KeyRelease:
        if (Window browser = shellWindows().browser) forwardKey(display, event, browser);
        break;
      case ConfigureNotify:
        if (event.xconfigure.width != width || event.xconfigure.height != height) {
          width = event.xconfigure.width;
          height = event.xconfigure.height;
          resizeBrowser(display);
        }
        break;
      case FocusIn:
        if (focusReachedMainWindow(event.xfocus.detail)) focusBrowserInputSurface(display);
        break;
      case ButtonPress:
        focusBrowserInputSurface(display);
        break;
      case ClientMessage:
        handleClientMessage(display, main, atoms, windowClose, event.xclient);
        break;
      case DestroyNotify:
        cleanupBrowser();
        return;
      default:
        break;
    }
  }
}

std::int64_t nanosecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void endBrowser() { cleanupBrowser(); }

Result<void> runDesktop(const std::string& baseURL, Logger& log, WindowClose& windowClose) {
  XInitThreads();
  XSetErrorHandler(ignoreXError);
  std::string sessionTitle = makeSessionTitle(::getpid(), nanosecondsSinceEpoch());
  std::string pageURL = makePageURL(baseURL, sessionTitle);

  // The event loop and the launch task each have a connection of their own.
  auto opened = openDisplay();
  if (!opened) return std::unexpected(wrapError("cannot create Velmora desktop window", opened.error()));
  DisplayHandle display = std::move(*opened);
  DisplayHandle launchDisplay = openDisplayNamed(DisplayString(display.get()));
  if (!launchDisplay) return fail("cannot create Velmora desktop window: cannot open a second X connection");
  ShellAtoms atoms = internShellAtoms(display.get());
  auto main = createMainWindow(display.get(), atoms);
  if (!main) return std::unexpected(wrapError("cannot create Velmora desktop window", main.error()));
  shellWindows().main = *main;
  setWindowIcon(display.get(), *main, atoms);
  XMapWindow(display.get(), *main);
  XFlush(display.get());

  auto launched = startLaunchTask(std::move(launchDisplay), pageURL, sessionTitle, log);
  windowClose.setCloser(closerFor(DisplayString(display.get()), *main, atoms.closeNow));
  runEventLoop(display.get(), *main, atoms, windowClose);
  windowClose.setCloser({});
  display.reset();

  if (launched.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !launched.get())
    return launched.get();
  cleanupBrowser();
  return {};
}

}  // namespace orv
