#pragma once
// The one browser process of this run, from its start until the shell ends it.
#include <sys/types.h>

#include <string>
#include <vector>

#include "common/error.h"

namespace orv::x11 {

// Starts the browser in a process group of its own and keeps it. Once cleanupBrowser has run the
// shell is closing: nothing is started any more and the result is 0.
Result<pid_t> startBrowser(const std::vector<std::string>& argv);

// True once cleanupBrowser has run.
bool shellClosing();

// Ends the browser's whole process group, forgets it and clears the browser window handle.
// Later calls find nothing to end.
void cleanupBrowser();

}  // namespace orv::x11
