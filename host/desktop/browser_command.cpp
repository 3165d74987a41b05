#include "desktop/browser_command.h"

namespace orv {

std::vector<std::string> browserArguments(const std::string& pageURL, const std::string& profileDir) {
  return {
      "--app=" + pageURL,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-sync",
      "--disable-translate",
      "--disable-extensions",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-session-crashed-bubble",
      "--hide-crash-restore-bubble",
      "--disable-features=msEdgeSidebarV2,msEdgeShoppingAssistant,msEdgeCollections,msEdgeWallet",
      "--user-data-dir=" + profileDir,
      // Off screen until it is embedded, so the user never sees the bare browser window.
      "--window-position=-32000,-32000",
      "--window-size=1300,820",
      "--high-dpi-support=1",
      "--force-device-scale-factor=1",
  };
}

}  // namespace orv
