#pragma once
// Reading a request body as it streams in, within a route's limit.
#include <httplib.h>

#include <cstddef>

namespace orv {

enum class BodyRead {
  whole,
  tooLargeUnread,  // refused by its declared length, nothing read
  tooLargeRead,    // chunks past the limit, read to the end and dropped
  broken,          // the client's framing failed or it went away
};

// Reads the body into req.body, refusing a declared length over the limit before any byte is
// read and keeping no chunk past it. A limit of 0 drops the body as it arrives.
BodyRead readBody(httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit);

// True when the request announces a body (a length above 0, or chunks).
bool announcesBody(const httplib::Request& req);

// For an answer given while the body is still unread: the connection ends after the answer,
// and the answer says so.
void endAfterAnswer(httplib::Response& res);

}  // namespace orv
