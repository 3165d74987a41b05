#pragma once
// The routes "/api/nsvc/open" and "/api/nsvc/save".
#include <httplib.h>

#include <functional>
#include <memory>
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

// Both routes (POST only, answers never cached) over one session store, saving through the dialog step.
void registerNSVCRoutes(Service& service, std::shared_ptr<NSVCSessionStore> store, NSVCSaveDialog saveDialog);

}  // namespace orv
