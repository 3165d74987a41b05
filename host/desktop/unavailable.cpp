#include "desktop/desktop.h"

namespace orv {

// Stand-in until the native window exists: the caller reports this and shuts down cleanly.
Result<void> runDesktop(const std::string&, Logger&) {
  return fail("the desktop window is not available in this build; start with -no-window");
}

unsigned long mainWindowHandle() { return 0; }

}  // namespace orv
