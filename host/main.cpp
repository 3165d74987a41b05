// Entry point: command line, log, loopback service, desktop shell, shutdown.
#include <cstdio>
#include <cstdlib>

#include "cmdline.h"
#include "common/constants.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/process.h"
#include "delivery.h"
#include "desktop/desktop.h"
#include "feeds.h"
#include "host_process.h"
#include "nativefiles.h"
#include "nsvc/handlers.h"
#include "service.h"
#include "startup_file.h"
#include "update.h"
#include "window_close_routes.h"

using namespace orv;

namespace {

void registerRoutes(Service& svc, const std::string& startupFile, WindowClose& windowClose) {
  FileDialogs dialogs{.owner = mainWindowHandle};
  registerNSVCRoutes(svc, std::make_shared<NSVCSessionStore>(applicationCacheDir() / "nsvc"),
                     [dialogs](std::string_view name, std::string_view data) { return nativeSaveFile(dialogs, name, data, true); });
  registerFileRoutes(svc, dialogs);
  registerUpdateHandlers(svc, UpdateConfig{.openURL = openExternalURL});
  registerFeedHandlers(svc, FeedsConfig{});
  registerWindowCloseRoutes(svc, windowClose);
  registerDeliveryRoutes(svc, embeddedWebFiles(), startupFile);
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parseCommandLine(programArguments(argc, argv));
  if (parsed.exitStatus >= 0) {
    std::fputs(parsed.message.c_str(), stderr);
    return parsed.exitStatus;
  }
  // Before any other thread starts, so that all of them leave the signals to it.
  endOnRequest([] {
    endRunningPrograms(kDialogEndGrace);
    endBrowser();
  });
  std::string startupFile = resolveStartupFile(parsed.line.positional);
  Logger& log = makeLogger(applicationCacheDir());

  auto svc = Service::listenLoopback();
  if (!svc) {
    log.write("cannot start local application service: " + svc.error().message);
    return 1;
  }
  Service& service = **svc;
  // Lives as long as the process: the service's requests may still wait on it at the end.
  static WindowClose windowClose(kCloseAgainPatience);
  registerRoutes(service, startupFile, windowClose);
  service.start(log);

  std::string started = "Orvanta desktop service started at " + service.baseURL();
  log.write(started);

  if (parsed.line.noWindow) {
    std::printf("%s\n", started.c_str());
    std::fflush(stdout);
    waitForEnd();
  }

  if (auto shown = runDesktop(service.baseURL(), log, windowClose); !shown) {
    log.write("desktop window error: " + shown.error().message);
    showFatalError("Orvanta could not start", shown.error().message);
  }
  windowClose.end();  // the page's held wait for a close ends
  endRunningPrograms(kDialogEndGrace);  // a request waiting in a dialog can then finish
  service.shutdown(kShutdownLimit);
  std::fflush(nullptr);
  // Requests still running after the limit are abandoned.
  std::_Exit(0);
}
