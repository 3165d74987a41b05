#pragma once
// Starting the browser on the page and embedding its window, beside the event loop.
#include <X11/Xlib.h>

#include <future>
#include <string>

#include "common/error.h"
#include "common/log.h"
#include "desktop/x11/display.h"

namespace orv::x11 {

// Finds and starts the browser, waits up to 30 seconds for its window titled `sessionTitle`
// and embeds it. Ends quietly with success once the shell is closing.
Result<void> launchAndEmbedBrowser(Display* display, const std::string& pageURL, const std::string& sessionTitle,
                                   Logger& log);

// Runs launchAndEmbedBrowser on a task of its own, which takes over `display` (its own connection)
// and closes it at the end. A failure closes the main window. The result is the task's slot.
std::shared_future<Result<void>> startLaunchTask(DisplayHandle display, std::string pageURL, std::string sessionTitle,
                                                 Logger& log);

}  // namespace orv::x11
