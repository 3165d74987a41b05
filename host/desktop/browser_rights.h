#pragma once
// Who the browser runs as and whether with its sandbox. The browser refuses its sandbox to root, so a
// program run as root starts it as an unprivileged account instead.
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The unprivileged account and the private home made for it (the profile and the display's cookie
// inside).
struct BrowserAccount {
  std::string name;
  unsigned uid = 0;
  unsigned gid = 0;
  std::string home;
  std::string xauthority;  // the cookie file in the home; empty when the display needs none
};

struct BrowserRights {
  std::optional<BrowserAccount> account;  // none: as this process's own user
  bool sandbox = true;                     // false where no sandbox can run
};

// The whole command line that starts `browser` with `arguments`. Without a sandbox the browser gets
// --no-sandbox, and --test-type, which keeps the bar that warns of it off the window. As an account it
// runs through setpriv and env: its own ids and HOME, and from `environment` ("NAME=value" entries)
// only the display, language and search path.
std::vector<std::string> browserCommandLine(const std::string& browser, std::vector<std::string> arguments,
                                            const BrowserRights& rights, const std::vector<std::string>& environment);

}  // namespace orv
