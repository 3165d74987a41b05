/*
 * Keeps the one process-wide set of window handles, which starts at zero.
 */
#include "desktop/x11/shell_windows.h"

#include "desktop/desktop.h"

namespace orv {

namespace x11 {
ShellWindows& shellWindows() {
  static ShellWindows windows;
  return windows;
}
}  // namespace x11

unsigned long mainWindowHandle() { return x11::shellWindows().main.load(); }

}  // namespace orv
