#pragma once
// The desktop shell as the rest of the host sees it; each platform's backend provides these.
#include <string>

#include "common/error.h"
#include "common/log.h"

namespace orv {

class WindowClose;

// Shows the page in the application window; returns when the window has closed, with an error
// when the window could not be made or the browser could not be launched or embedded. The close
// button goes through `windowClose`, which puts it to the page while it holds unsaved changes.
Result<void> runDesktop(const std::string& baseURL, Logger& log, WindowClose& windowClose);

// Ends the browser and removes what was made for it, for a program that a signal ends; the window
// goes with the program. Nothing when no browser runs.
void endBrowser();

// The application window, owner of the native dialogs; 0 when there is none (-no-window).
unsigned long mainWindowHandle();

// A modal error box; returns when the user has dismissed it.
void showFatalError(const std::string& title, const std::string& text);

// Opens a web page in the user's default browser without waiting; fails only when the handler
// cannot be started.
Result<void> openExternalURL(const std::string& url);

}  // namespace orv
