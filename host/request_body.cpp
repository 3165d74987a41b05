#include "request_body.h"

#include <charconv>
#include <cstdint>

#include "common/connections.h"
#include "common/trim.h"

namespace orv {

namespace {

bool chunked(const httplib::Request& req) {
  return req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
}

}  // namespace

bool announcesBody(const httplib::Request& req) {
  if (chunked(req)) return true;
  auto length = trimSpace(req.get_header_value("Content-Length"));
  return !length.empty() && length != "0";
}

BodyRead readBody(httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit) {
  // Without a length or chunks a request has no body; the library would read until the client closes.
  if (!chunked(req) && !req.has_header("Content-Length")) return BodyRead::whole;
  // The bytes are wanted as they are; the library would try to split a form into parts.
  if (req.is_multipart_form_data()) req.headers.erase("Content-Type");
  if (limit == 0) return reader([](const char*, std::size_t) { return true; }) ? BodyRead::whole : BodyRead::broken;

  std::uint64_t declared = 0;
  if (!chunked(req)) {
    auto text = trimSpace(req.get_header_value("Content-Length"));
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), declared);
    if (ec != std::errc() || end != text.data() + text.size()) return BodyRead::broken;
    if (declared > limit) return BodyRead::tooLargeUnread;
  }
  req.body.clear();
  req.body.reserve(static_cast<std::size_t>(declared));
  // Chunks past the limit are read and dropped: stopping amid them would leave the library
  // reading the rest as requests.
  bool over = false;
  bool read = reader([&](const char* data, std::size_t size) {
    over = over || size > limit - req.body.size();
    if (!over) req.body.append(data, size);
    return true;
  });
  if (!read) return BodyRead::broken;
  if (over) {
    std::string().swap(req.body);
    return BodyRead::tooLargeRead;
  }
  return BodyRead::whole;
}

void endAfterAnswer(httplib::Response& res) {
  endConnectionAfterAnswer();
  res.set_header("Connection", "close");
}

}  // namespace orv
