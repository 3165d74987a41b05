#pragma once
// The update check: "/api/update/check" asks the maker's update server for its manifest and tells
// the page whether a newer version is offered; "/api/update/open" opens the download page, only
// ever on the maker's own hosts.
#include <httplib.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/error.h"
#include "common/https_client.h"
#include "service.h"

namespace orv {

struct UpdateConfig {
  std::string manifestURL{kUpdateManifestURL};
  HttpsClientOptions client;
  // Shows a web page in the user's browser; fails when no handler can be started.
  std::function<Result<void>(const std::string& url)> openURL;
};

// The version without one leading "v" and then one "V", when what is left is dot-separated
// decimal numbers (each within 64 bits, an optional sign); otherwise empty.
std::string normalizeVersion(std::string_view text);
// -1, 0 or 1; missing and unreadable parts count as 0.
int compareVersions(std::string_view a, std::string_view b);
// An https URL on one of the maker's hosts (the host without port, one trailing dot, any case), to
// fetch from.
bool allowedUpdateHost(std::string_view url);
// The address a download page is opened at in the user's browser: "https://", the approved host's
// own name, then the path and query as parsed. None for a URL with a backslash, a user or password,
// a port, or a host that is not one of the maker's.
std::optional<std::string> updatePageAddress(std::string_view url);

void handleUpdateCheck(const UpdateConfig& config, const httplib::Request& req, httplib::Response& res);
void handleOpenUpdatePage(const UpdateConfig& config, const httplib::Request& req, httplib::Response& res);

// "GET /api/update/check" (never cached) and "POST /api/update/open".
void registerUpdateHandlers(Service& service, UpdateConfig config);

}  // namespace orv
