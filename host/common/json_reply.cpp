/*
 * Builds the service's answers. Both replyJson overloads, and replyError through one of them, turn
 * their value into a single line of text by way of jsonText and dumpSafely, then store it in the
 * response with its type. replyMethodNotAllowed goes around JSON and answers in plain text.
 */
#include "common/json_reply.h"

namespace orv {

namespace {
template <class J>
std::string dumpSafely(const J& value) {
  // Invalid UTF-8 becomes the replacement character; with the default handler dump would throw on
  // it.
  std::string out = value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  // Outside strings JSON has none of these characters, so every one is inside a string.
  if (out.find_first_of("<>&") != std::string::npos) {
    std::string escaped;
    // Each escape turns one character into six, so the 64 spare bytes cover twelve escapes before
    // the string may have to grow.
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

}  // namespace orv
