#pragma once
// The browser engine that shows the page: finding it, its one process of this run, and its
// window embedded in the main window.
#include <X11/Xlib.h>

#include <future>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/log.h"
#include "desktop/x11/window.h"

namespace orv::x11 {

// The first candidate along a PATH value: Edge, then Chrome, then Chromium, each under its usual
// names. Only absolute folders are searched (an empty or relative entry would mean the working
// folder); a candidate must be an executable non-folder.
Result<std::string> findBrowserAlong(std::string_view pathList);

// Finds and starts the browser on its own task, which takes over `display` (its own connection)
// and closes it at the end. The task waits up to 30 seconds for the browser's window titled
// `sessionTitle` and embeds it, and ends quietly once the shell is closing. A failure closes the
// main window. The result is the task's slot.
std::shared_future<Result<void>> startLaunchTask(DisplayHandle display, std::string pageURL, std::string sessionTitle,
                                                 Logger& log);

// True once cleanupBrowser has run.
bool shellClosing();

// Ends the browser's whole process group, forgets it and clears the browser window handle.
// Later calls find nothing to end, and no browser is started any more.
void cleanupBrowser();

// Fits the browser window to the main window's client area; nothing when either is missing.
void resizeBrowser(Display* display);

}  // namespace orv::x11
