#pragma once
// The desktop shell as the rest of the host sees it.
#include <string>

#include "common/error.h"
#include "common/log.h"

namespace orv {

// Shows the page in the application window; returns when the window has closed.
Result<void> runDesktop(const std::string& baseURL, Logger& log);

// The application window, owner of the native dialogs; 0 when there is none (-no-window).
unsigned long mainWindowHandle();

// A modal error box; returns when the user has dismissed it.
void showFatalError(const std::string& title, const std::string& text);

}  // namespace orv
