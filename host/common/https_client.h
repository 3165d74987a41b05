#pragma once
// Outgoing HTTPS requests: GET only, TLS always verified, every redirect hop checked by the caller,
// the body capped while it arrives, and the whole exchange bounded by the request it serves.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/request_context.h"

namespace orv {

// Where the client's connections go and whom they trust; the defaults are the system's.
struct HttpsClientOptions {
  std::string caFile;  // trusted certificates (PEM); empty: the system's store
  // Names resolved to fixed addresses, as "host:port:address"; every other name resolves as usual.
  std::vector<std::string> resolve;
};

struct HttpsGet {
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  RequestContext context;            // the whole exchange, every hop, ends at its deadline or cancellation
  std::size_t bodyLimit = 0;         // bytes of body kept; one more makes the body too large
  int maxRedirects = 0;
  // Asked before each redirect is followed, with the absolute target; an error refuses it and
  // ends the exchange with that error. Empty: every target within the count is followed.
  std::function<Result<void>(std::string_view target)> checkRedirect;
};

struct HttpsAnswer {
  long status = 0;
  // The whole body, or why it could not be had whole: too large, broken off, out of time.
  Result<std::string> body;
};

// Fails when no final answer arrived: no connection, TLS refused, a protocol other than https, time
// limit or cancellation before the answer's head, a refused redirect, "too many redirects".
Result<HttpsAnswer> httpsGet(const HttpsClientOptions& options, const HttpsGet& request);

}  // namespace orv
