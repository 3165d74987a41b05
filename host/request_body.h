#pragma once
// Reading a request body as it streams in, within a route's limit.
#include <httplib.h>

#include <cstddef>

namespace orv {

enum class BodyRead {
  whole,
  tooLarge,  // refused by its declared length, or once its chunks passed the limit; the rest unread
  broken,    // the client's framing failed or it went away
};

// Reads the body into req.body, refusing a declared length over the limit before any byte is read
// and chunks as soon as their count passes it; a refused body leaves the rest unread, so the
// connection must end after the answer.
BodyRead readBody(httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit);
// Reads the body and keeps none of it.
BodyRead dropBody(httplib::Request& req, const httplib::ContentReader& reader);

// True when the request announces a body (a length above 0, or chunks).
bool announcesBody(const httplib::Request& req);

// For an answer given while the body is still unread: the connection ends after the answer,
// and the answer says so.
void endAfterAnswer(httplib::Response& res);

}  // namespace orv
