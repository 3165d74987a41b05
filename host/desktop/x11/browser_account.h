#pragma once
// Who the browser runs as on this machine: see desktop/browser_rights.h.
#include <string>

#include "common/log.h"
#include "desktop/browser_rights.h"

namespace orv::x11 {

// This process's own user with the sandbox, unless it is root. As root: the account "nobody" with a
// private home in the temporary folder, holding the profile and a copy of the cookie for `display`,
// sandboxed when the account can make the user namespaces the sandbox is built on. Should the account
// or its home be missing, root without a sandbox. Logs what it chose.
BrowserRights chooseBrowserRights(const std::string& display, Logger& log);

// Removes the account's home; call it once the browser has ended.
void removeBrowserHome(const BrowserRights& rights);

}  // namespace orv::x11
