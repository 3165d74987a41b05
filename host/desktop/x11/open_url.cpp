/*
 * Starts xdg-open on the URL and reports only whether that start worked, without waiting for the
 * program.
 */
#include "common/process.h"
#include "desktop/desktop.h"

namespace orv {

Result<void> openExternalURL(const std::string& url) {
  auto pid = spawnProgram({"xdg-open", url}, false);
  if (!pid) return std::unexpected(pid.error());
  reapInBackground(*pid);
  return {};
}

}  // namespace orv
