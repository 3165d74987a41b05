/*
 * Starts the browser with its own profile and polls until its page window can be embedded, all on
 * a detached thread beside the event loop. The outcome travels two ways: through a shared future,
 * and on failure also as a closeNow message that makes the event loop close the main window. The
 * future is filled before the message is posted. A closing shell ends the work early and counts as
 * success.
 */
#include "desktop/x11/launch.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/constants.h"
#include "common/files.h"
#include "common/paths.h"
#include "desktop/browser_command.h"
#include "desktop/x11/browser_process.h"
#include "desktop/x11/browser_search.h"
#include "desktop/x11/browser_window.h"
#include "desktop/x11/page_window.h"
#include "desktop/x11/shell_atoms.h"
#include "desktop/x11/shell_windows.h"

namespace orv::x11 {

namespace {

// Mode 0700 keeps the profile readable by its user alone.
Result<std::string> makeProfileFolder() {
  std::string profile = applicationCacheDir() / "BrowserProfile";
  if (auto made = makeFolders(profile, 0700); !made) return std::unexpected(made.error());
  return profile;
}

}  // namespace

Result<void> launchAndEmbedBrowser(Display* display, const std::string& pageURL, const std::string& sessionTitle,
                                   Logger& log) {
  auto browser = findBrowser();
  if (!browser) return std::unexpected(browser.error());
  auto profile = makeProfileFolder();
  if (!profile) return std::unexpected(wrapError("cannot create the Velmora application profile", profile.error()));

  // The program path comes first as argv[0], followed by the generated arguments.
  std::vector<std::string> argv{*browser};
  for (auto& arg : browserArguments(pageURL, *profile)) argv.push_back(std::move(arg));
  // The browser refuses to run as root with its sandbox.
  if (::geteuid() == 0) argv.push_back("--no-sandbox");
  auto started = startBrowser(argv);
  if (!started) return std::unexpected(wrapError("cannot start the embedded Velmora engine", started.error()));
  if (*started == 0) return {};  // the window closed first
  log.write("embedded native application engine started: " + *browser);

  ShellAtoms atoms = internShellAtoms(display);
  auto deadline = std::chrono::steady_clock::now() + kBrowserWindowSearchLimit;
  // Each round looks for the closing shell before it searches, so no window is embedded once
  // closing has been seen. A failed embedding ends the launch instead of being tried again.
  while (std::chrono::steady_clock::now() < deadline) {
    if (shellClosing()) return {};
    Window main = shellWindows().main;
    // The main window is passed as the one to leave out of the search.
    if (Window found = findPageWindow(display, main, sessionTitle, atoms)) {
      if (auto embedded = embedBrowserWindow(display, found, main); !embedded) return embedded;
      log.write("Velmora application surface embedded into native window");
      return {};
    }
    std::this_thread::sleep_for(kBrowserWindowSearchInterval);
  }
  return fail("the Velmora application surface did not initialise within 30 seconds");
}

// The logger is captured by reference and the thread is detached, so the logger must outlive the
// launch. A shared future lets the caller read the result more than once.
std::shared_future<Result<void>> startLaunchTask(DisplayHandle owned, std::string pageURL, std::string sessionTitle,
                                                 Logger& log) {
  std::promise<Result<void>> promise;
  auto slot = promise.get_future().share();
  // The lambda is mutable because set_value changes the captured promise.
  std::thread([owned = std::move(owned), pageURL = std::move(pageURL), sessionTitle = std::move(sessionTitle), &log,
               promise = std::move(promise)]() mutable {
    Display* display = owned.get();
    auto result = launchAndEmbedBrowser(display, pageURL, sessionTitle, log);
    // A failure caused by the window closing first is no failure of the launch.
    if (!result && shellClosing()) result = {};
    // Noted before the result is moved into the promise and can no longer be relied on.
    bool failed = !result.has_value();
    // Set before closeNow is posted: when that message ends the event loop, runDesktop checks the
    // future without waiting and must find the failure there.
    promise.set_value(std::move(result));
    Window main = shellWindows().main;
    if (failed && main) {
      ShellAtoms atoms = internShellAtoms(display);
      postToMainWindow(display, main, atoms.closeNow, 0);
    }
  }).detach();
  return slot;
}

}  // namespace orv::x11
