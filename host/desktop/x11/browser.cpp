#include "desktop/x11/browser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/process.h"
#include "desktop/browser_command.h"
#include "desktop/desktop.h"
#include "desktop/x11/browser_account.h"
#include "desktop/x11/focus.h"

extern char** environ;

namespace orv {

Result<void> openExternalURL(const std::string& url) {
  auto pid = spawnProgram({"xdg-open", url}, false);
  if (!pid) return std::unexpected(pid.error());
  reapInBackground(*pid);
  return {};
}

namespace x11 {

namespace {

using namespace std::chrono_literals;

constexpr std::array kCandidates{"microsoft-edge", "microsoft-edge-stable", "google-chrome",
                                 "google-chrome-stable", "chromium", "chromium-browser"};

bool isExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

Result<std::string> findBrowser() {
  const char* path = std::getenv("PATH");
  return findBrowserAlong(path ? path : "");
}

// The one browser process of this run and the rights it runs with, from its start until the shell
// ends it.
struct BrowserSlot {
  std::mutex mutex;
  pid_t pid = 0;
  BrowserRights rights;
  bool closing = false;
};

BrowserSlot& browserSlot() {
  static BrowserSlot s;
  return s;
}

// Starts the browser in a process group of its own and keeps it, with its rights. Once cleanupBrowser
// has run the shell is closing: nothing is started any more and the result is 0.
Result<pid_t> startBrowser(const std::vector<std::string>& argv, const BrowserRights& rights) {
  auto& s = browserSlot();
  // Starting under the lock means a browser is either ended by cleanupBrowser or never started.
  std::lock_guard lock(s.mutex);
  if (s.closing) {
    removeBrowserHome(rights);
    return 0;
  }
  auto pid = spawnProgram(argv, true);
  if (pid) {
    s.pid = *pid;
    s.rights = rights;
  } else {
    removeBrowserHome(rights);
  }
  return pid;
}

std::vector<std::string> environmentEntries() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

constexpr auto kFrameReleaseLimit = 1000ms;
constexpr auto kFramePoll = 20ms;

Window parentOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// A window manager lets go of a window it framed when the window is unmapped, and puts it back
// on the root; re-parenting before that would be undone.
void waitForFrameRelease(Display* display, Window window) {
  Window root = DefaultRootWindow(display);
  auto deadline = std::chrono::steady_clock::now() + kFrameReleaseLimit;
  while (parentOf(display, window) != root && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kFramePoll);
}

// Makes the browser's top-level window a child of the main window filling its client area, sets
// the browser window handle and starts the focus schedule. Runs on the launch task's connection.
Result<void> embedBrowserWindow(Display* display, Window browser, Window main) {
  XUnmapWindow(display, browser);
  XSync(display, False);
  waitForFrameRelease(display, browser);
  XReparentWindow(display, browser, main, 0, 0);
  XSync(display, False);
  if (parentOf(display, browser) != main)
    return fail("could not attach the Velmora interface to the native window");
  shellWindows().browser = browser;
  XMapWindow(display, browser);
  resizeBrowser(display);
  XSync(display, False);
  startFocusSchedule(DisplayString(display));
  return {};
}

// In the cache folder, or in the home of the account the browser runs as.
Result<std::string> makeProfileFolder(const BrowserRights& rights) {
  if (rights.account) return rights.account->home + "/BrowserProfile";
  std::string profile = applicationCacheDir() / "BrowserProfile";
  if (auto made = makeFolders(profile, 0700); !made) return std::unexpected(made.error());
  return profile;
}

Result<void> launchAndEmbedBrowser(Display* display, const std::string& pageURL, const std::string& sessionTitle,
                                   Logger& log) {
  auto browser = findBrowser();
  if (!browser) return std::unexpected(browser.error());
  BrowserRights rights = chooseBrowserRights(DisplayString(display), log);
  auto profile = makeProfileFolder(rights);
  if (!profile) return std::unexpected(wrapError("cannot create the Velmora application profile", profile.error()));
  log.write("browser profile: " + *profile);

  auto argv = browserCommandLine(*browser, browserArguments(pageURL, *profile), rights, environmentEntries());
  auto started = startBrowser(argv, rights);
  if (!started) return std::unexpected(wrapError("cannot start the embedded Velmora engine", started.error()));
  if (*started == 0) return {};  // the window closed first
  log.write("embedded native application engine started: " + *browser);

  ShellAtoms atoms = internShellAtoms(display);
  auto deadline = std::chrono::steady_clock::now() + kBrowserWindowSearchLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shellClosing()) return {};
    Window main = shellWindows().main;
    if (Window found = findPageWindow(display, main, sessionTitle, atoms)) {
      if (auto embedded = embedBrowserWindow(display, found, main); !embedded) return embedded;
      log.write("Velmora application surface embedded into native window");
      return {};
    }
    std::this_thread::sleep_for(kBrowserWindowSearchInterval);
  }
  return fail("the Velmora application surface did not initialise within 30 seconds");
}

}  // namespace

Result<std::string> findBrowserAlong(std::string_view pathList) {
  for (std::string_view name : kCandidates) {
    for (std::size_t start = 0; start <= pathList.size();) {
      std::size_t end = std::min(pathList.find(':', start), pathList.size());
      std::string_view folder = pathList.substr(start, end - start);
      start = end + 1;
      if (!folder.starts_with('/')) continue;
      std::string path(folder);
      if (!path.ends_with('/')) path += '/';
      path += name;
      if (isExecutableFile(path)) return path;
    }
  }
  return fail("Microsoft Edge was not found. Orvanta requires the Edge engine");
}

std::shared_future<Result<void>> startLaunchTask(DisplayHandle owned, std::string pageURL, std::string sessionTitle,
                                                 Logger& log) {
  std::promise<Result<void>> promise;
  auto slot = promise.get_future().share();
  std::thread([owned = std::move(owned), pageURL = std::move(pageURL), sessionTitle = std::move(sessionTitle), &log,
               promise = std::move(promise)]() mutable {
    Display* display = owned.get();
    auto result = launchAndEmbedBrowser(display, pageURL, sessionTitle, log);
    // A failure caused by the window closing first is no failure of the launch.
    if (!result && shellClosing()) result = {};
    bool failed = !result.has_value();
    promise.set_value(std::move(result));
    Window main = shellWindows().main;
    if (failed && main) {
      ShellAtoms atoms = internShellAtoms(display);
      postToMainWindow(display, main, atoms.closeNow, 0);
    }
  }).detach();
  return slot;
}

bool shellClosing() {
  auto& s = browserSlot();
  std::lock_guard lock(s.mutex);
  return s.closing;
}

void cleanupBrowser() {
  auto& s = browserSlot();
  pid_t pid = 0;
  BrowserRights rights;
  {
    std::lock_guard lock(s.mutex);
    s.closing = true;
    pid = s.pid;
    s.pid = 0;
    rights = std::exchange(s.rights, {});
  }
  endProcessGroup(pid, kBrowserEndGrace);
  removeBrowserHome(rights);
  shellWindows().browser = 0;
}

void resizeBrowser(Display* display) {
  Window main = shellWindows().main, browser = shellWindows().browser;
  XWindowAttributes client{};
  if (!main || !browser || !XGetWindowAttributes(display, main, &client)) return;
  XMoveResizeWindow(display, browser, 0, 0, static_cast<unsigned>(std::max(client.width, 1)),
                    static_cast<unsigned>(std::max(client.height, 1)));
  XFlush(display);
}

}  // namespace x11

}  // namespace orv
