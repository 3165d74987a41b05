#pragma once
// How the service writes JSON answers and reads JSON requests.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv {

using json = nlohmann::json;                // answers built as maps: keys ascending
using ordered_json = nlohmann::ordered_json;  // answers with a given key order

// Compact JSON, "<", ">" and "&" written as \u003c, \u003e, \u0026, then a line end.
std::string jsonText(const json& value);
std::string jsonText(const ordered_json& value);

void replyJson(httplib::Response& res, int status, const json& value);
void replyJson(httplib::Response& res, int status, const ordered_json& value);
// {"error": message, "ok": false}
void replyError(httplib::Response& res, int status, std::string_view message);
// 405 with the plain-text body "method not allowed".
void replyMethodNotAllowed(httplib::Response& res);

// A request object whose keys are matched without regard to case; unknown keys are ignored.
class RequestFields {
 public:
  static Result<RequestFields> parse(std::string_view body);

  // Absent keys and null give nullopt; a value of another JSON type is an error.
  Result<std::optional<std::string>> text(std::string_view key) const;
  Result<std::optional<bool>> flag(std::string_view key) const;
  Result<std::optional<long long>> integer(std::string_view key) const;
  // The raw value, for nested data; nullptr when absent.
  const ordered_json* value(std::string_view key) const;

 private:
  explicit RequestFields(ordered_json object) : object_(std::move(object)) {}
  ordered_json object_;
};

}  // namespace orv
