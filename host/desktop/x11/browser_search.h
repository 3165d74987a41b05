#pragma once
// Finding the browser engine that shows the page.
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv::x11 {

// The first candidate along PATH: Edge, then Chrome, then Chromium, each under its usual names.
Result<std::string> findBrowser();

// The same search over a given PATH value. Only absolute folders are searched (an empty or
// relative entry would mean the working folder); a candidate must be an executable non-folder.
Result<std::string> findBrowserAlong(std::string_view pathList);

}  // namespace orv::x11
