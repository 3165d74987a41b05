/*
 * Connects the page's three POST requests to one WindowClose, which the handlers hold by
 * reference, so it must outlive the routes. The two requests that carry a flag share serveFlag(),
 * which refuses a bad body before WindowClose changes; the third stays inside waitForClose() until
 * that returns.
 */
#include "window_close_routes.h"

#include "common/connections.h"
#include "common/constants.h"
#include "common/json_reply.h"
#include "common/request_fields.h"

namespace orv {

namespace {

constexpr std::string_view kInvalid = "invalid window request";

// The flag of a report or an answer; a missing one is false.
void serveFlag(const httplib::Request& req, httplib::Response& res, std::string_view key,
               const std::function<void(bool)>& take) {
  auto fields = RequestFields::parse(req.body);
  if (!fields) return replyError(res, 400, kInvalid);
  auto flag = fields->flag(key);
  // The outer result fails when the flag cannot be read and the inner one is empty when the key is
  // absent, so "{}" sent as a close answer keeps the window open.
  if (!flag) return replyError(res, 400, kInvalid);
  take(flag->value_or(false));
  replyJson(res, 200, json{{"ok", true}});
}

}  // namespace

void registerWindowCloseRoutes(Service& service, WindowClose& windowClose) {
  const RoutePolicy small{.bodyLimit = kWindowRequestLimit, .refusal = kInvalid};
  service.route("POST /api/window/unsaved", small, [&windowClose](auto& req, auto& res) {
    serveFlag(req, res, "unsaved", [&](bool unsaved) { windowClose.setUnsaved(unsaved); });
  });
  service.route("POST /api/window/wait-close", {.noStore = true}, [&windowClose](auto&, auto& res) {
    replyJson(res, 200, json{{"close", windowClose.waitForClose(clientGone)}, {"ok", true}});
  });
  service.route("POST /api/window/close-answer", small, [&windowClose](auto& req, auto& res) {
    serveFlag(req, res, "close", [&](bool close) { windowClose.answer(close); });
  });
}

}  // namespace orv
