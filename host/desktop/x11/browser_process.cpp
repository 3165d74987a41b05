/*
 * Guards the browser's pid and a closing flag with one mutex, shared by starting, querying and
 * ending. The flag is never reset, so cleanupBrowser is final for the run.
 */
#include "desktop/x11/browser_process.h"

#include <mutex>

#include "common/constants.h"
#include "common/process.h"
#include "desktop/x11/shell_windows.h"

namespace orv::x11 {

namespace {

struct BrowserSlot {
  std::mutex mutex;
  pid_t pid = 0;
  bool closing = false;
};

BrowserSlot& slot() {
  static BrowserSlot s;
  return s;
}

}  // namespace

Result<pid_t> startBrowser(const std::vector<std::string>& argv) {
  auto& s = slot();
  // Starting under the lock means a browser is either ended by cleanupBrowser or never started.
  std::lock_guard lock(s.mutex);
  if (s.closing) return 0;
  auto pid = spawnProgram(argv, true);
  if (pid) s.pid = *pid;
  return pid;
}

bool shellClosing() {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  return s.closing;
}

void cleanupBrowser() {
  auto& s = slot();
  pid_t pid = 0;
  {
    std::lock_guard lock(s.mutex);
    s.closing = true;
    pid = s.pid;
    s.pid = 0;
  }
  // Runs after the lock is released, so shellClosing is not held up while the group ends.
  endProcessGroup(pid, kBrowserEndGrace);
  shellWindows().browser = 0;
}

}  // namespace orv::x11
