// Entry point: command line, log, loopback service, desktop shell, shutdown.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cmdline.h"
#include "common/constants.h"
#include "common/log.h"
#include "common/paths.h"
#include "delivery.h"
#include "desktop/desktop.h"
#include "nativefiles.h"
#include "nsvc/handlers.h"
#include "service.h"
#include "startup_file.h"

using namespace orv;

namespace {

void registerRoutes(Service& svc, const std::string& startupFile) {
  int port = svc.port();
  auto tree = embeddedWebFiles();
  registerNSVCRoutes(svc, std::make_shared<NSVCSessionStore>(applicationCacheDir() / "nsvc"),
                     [](std::string_view name, std::string_view data) { return nativeSaveFile(name, data, true); });
  svc.route("/api/health", {}, [port](auto&, auto& res) { serveHealth(port, res); });
  svc.route("GET /api/startup-file", {.noStore = true},
            [startupFile](auto&, auto& res) { serveStartupFile(startupFile, res); });
  svc.route("POST /api/open-file", {.noStore = true, .bodyLimit = kOpenRequestLimit, .refusal = "invalid open request"},
            serveOpenFile);
  svc.route("POST /api/save-file", {.bodyLimit = kSaveLimit, .refusal = "invalid save request"}, serveSaveFile);
  svc.fallback([tree](auto& req, auto& res) { serveFrontEnd(tree, req, res); });
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.exitStatus >= 0) {
    std::fputs(parsed.message.c_str(), stderr);
    return parsed.exitStatus;
  }
  std::string startupFile = resolveStartupFile(parsed.line.positional);
  Logger& log = makeLogger(applicationCacheDir());

  auto svc = Service::listenLoopback();
  if (!svc) {
    log.write("cannot start local application service: " + svc.error().message);
    return 1;
  }
  Service& service = **svc;
  registerRoutes(service, startupFile);
  service.start(log);

  std::string started = "Orvanta desktop service started at " + service.baseURL();
  log.write(started);

  if (parsed.line.noWindow) {
    std::printf("%s\n", started.c_str());
    std::fflush(stdout);
    for (;;) ::pause();
  }

  if (auto shown = runDesktop(service.baseURL(), log); !shown) {
    log.write("desktop window error: " + shown.error().message);
    showFatalError("Orvanta could not start", shown.error().message);
  }
  service.shutdown(kShutdownLimit);
  std::fflush(nullptr);
  // Requests still running after the limit are abandoned.
  std::_Exit(0);
}
