#pragma once
// The routes "/api/nsvc/open" and "/api/nsvc/save".
#include <httplib.h>

#include <functional>
#include <optional>
#include <string_view>

#include "common/constants.h"
#include "nativefiles.h"
#include "nsvc/sessions.h"
#include "service.h"

namespace orv {

// The save dialog step: the chosen file, nullopt when the user cancelled, or an error.
using NSVCSaveDialog = std::function<Result<std::optional<SavedFile>>(std::string_view name, std::string_view data)>;

// {"error": message, "ok": false} with the status.
void writeNSVCError(httplib::Response& res, int status, std::string_view message);

void handleNSVCOpen(NSVCSessionStore& store, httplib::Request& req, httplib::Response& res);
void handleNSVCSave(NSVCSessionStore& store, const NSVCSaveDialog& saveDialog, httplib::Request& req,
                    httplib::Response& res);

// Both routes over one session store under the cache folder's "nsvc", saving through the
// native save dialog with a backup.
void registerNSVCHandlers(Service& service);

}  // namespace orv
