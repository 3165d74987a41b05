#include "common/json_reply.h"

#include <strings.h>

namespace orv {

namespace {
template <class J>
std::string dumpSafely(const J& value) {
  std::string out = value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  // Outside strings JSON has none of these characters, so every one is inside a string.
  if (out.find_first_of("<>&") != std::string::npos) {
    std::string escaped;
    escaped.reserve(out.size() + 64);
    for (char c : out) {
      switch (c) {
        case '<': escaped += "\\u003c"; break;
        case '>': escaped += "\\u003e"; break;
        case '&': escaped += "\\u0026"; break;
        default: escaped += c;
      }
    }
    out = std::move(escaped);
  }
  out += '\n';
  return out;
}
}  // namespace

std::string jsonText(const json& value) { return dumpSafely(value); }
std::string jsonText(const ordered_json& value) { return dumpSafely(value); }

void replyJson(httplib::Response& res, int status, const json& value) {
  res.status = status;
  res.set_content(jsonText(value), "application/json");
}

void replyJson(httplib::Response& res, int status, const ordered_json& value) {
  res.status = status;
  res.set_content(jsonText(value), "application/json");
}

void replyError(httplib::Response& res, int status, std::string_view message) {
  replyJson(res, status, json{{"ok", false}, {"error", std::string(message)}});
}

void replyMethodNotAllowed(httplib::Response& res) {
  res.status = 405;
  res.set_content("method not allowed\n", "text/plain; charset=utf-8");
}

Result<RequestFields> RequestFields::parse(std::string_view body) {
  ordered_json parsed = ordered_json::parse(body, nullptr, false);
  if (parsed.is_discarded()) return fail("invalid JSON request");
  if (!parsed.is_object()) return fail("invalid JSON request: expected an object");
  return RequestFields(std::move(parsed));
}

const ordered_json* RequestFields::value(std::string_view key) const {
  const ordered_json* found = nullptr;
  // The last matching key wins, as a decoder that assigns in order would do.
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (it.key().size() == key.size() && strncasecmp(it.key().data(), key.data(), key.size()) == 0) found = &it.value();
  }
  return found && !found->is_null() ? found : nullptr;
}

Result<std::optional<std::string>> RequestFields::text(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) return fail("invalid JSON request: " + std::string(key) + " must be a string");
  return v->get<std::string>();
}

Result<std::optional<bool>> RequestFields::flag(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) return fail("invalid JSON request: " + std::string(key) + " must be a boolean");
  return v->get<bool>();
}

Result<std::optional<long long>> RequestFields::integer(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) return fail("invalid JSON request: " + std::string(key) + " must be an integer");
  return v->get<long long>();
}

}  // namespace orv
