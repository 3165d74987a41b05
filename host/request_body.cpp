#include "request_body.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "common/connections.h"
#include "common/trim.h"

namespace orv {

namespace {

bool chunked(const httplib::Request& req) {
  return req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
}

// The "Content-Length" as a number; nothing when it is not one.
std::optional<std::uint64_t> declaredLength(const httplib::Request& req) {
  const std::string header = req.get_header_value("Content-Length");
  auto text = trimSpace(header);
  std::uint64_t length = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return length;
}

// Without a length or chunks a request has no body; the library would read until the client closes.
bool hasBodyFraming(httplib::Request& req) {
  if (!chunked(req) && !req.has_header("Content-Length")) return false;
  // The bytes are wanted as they are; the library would try to split a form into parts.
  if (req.is_multipart_form_data()) req.headers.erase("Content-Type");
  return true;
}

}  // namespace

bool announcesBody(const httplib::Request& req) {
  if (chunked(req)) return true;
  return req.has_header("Content-Length") && declaredLength(req).value_or(1) > 0;
}

BodyRead readBody(httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit) {
  if (!hasBodyFraming(req)) return BodyRead::whole;
  std::uint64_t room = limit;  // chunks may come up to the limit
  if (!chunked(req)) {
    auto declared = declaredLength(req);
    if (!declared) return BodyRead::broken;
    if (*declared > limit) return BodyRead::tooLarge;
    room = *declared;
  }
  // Room for the whole body at once, so that it is never copied to grow; the system gives the
  // pages of a large reservation only as bytes arrive in them.
  req.body.clear();
  req.body.reserve(static_cast<std::size_t>(room));
  bool over = false;
  bool read = reader([&](const char* data, std::size_t size) {
    over = size > limit - req.body.size();
    if (!over) req.body.append(data, size);
    return !over;  // stops reading: the rest is left to the connection's end
  });
  if (over) {
    std::string().swap(req.body);
    return BodyRead::tooLarge;
  }
  return read ? BodyRead::whole : BodyRead::broken;
}

BodyRead dropBody(httplib::Request& req, const httplib::ContentReader& reader) {
  if (!hasBodyFraming(req)) return BodyRead::whole;
  return reader([](const char*, std::size_t) { return true; }) ? BodyRead::whole : BodyRead::broken;
}

void endAfterAnswer(httplib::Response& res) {
  endConnectionAfterAnswer();
  res.set_header("Connection", "close");
}

}  // namespace orv
