#pragma once
// How the service writes JSON answers.
#include <httplib.h>

#include <string>
#include <string_view>

#include "common/json.h"

namespace orv {

// Compact JSON, "<", ">" and "&" written as \u003c, \u003e, \u0026, then a line end.
std::string jsonText(const json& value);
std::string jsonText(const ordered_json& value);

void replyJson(httplib::Response& res, int status, const json& value);
void replyJson(httplib::Response& res, int status, const ordered_json& value);
// {"error": message, "ok": false}
void replyError(httplib::Response& res, int status, std::string_view message);
// 405 with the plain-text body "method not allowed".
void replyMethodNotAllowed(httplib::Response& res);

}  // namespace orv
