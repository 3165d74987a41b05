/*
 * Shows the error in a zenity dialog when a display is set, and otherwise, or when that fails,
 * prints it to standard error.
 */
#include <cstdio>
#include <cstdlib>

#include "common/process.h"
#include "desktop/desktop.h"

namespace orv {

void showFatalError(const std::string& title, const std::string& text) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    auto shown = runProgram({"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + text});
    // Both 0 (OK) and 1 (closed) count as shown.
    if (shown && shown->exitStatus >= 0 && shown->exitStatus <= 1) return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace orv
