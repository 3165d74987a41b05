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
  std::vector<std::string> headers;  // "Name: value", on every hop; the program's User-Agent goes with them
  // Sent only on hops to the first URL's host and port: credentials never follow a redirect elsewhere.
  std::vector<std::string> originHeaders;
  RequestContext context;            // the whole exchange, every hop, ends at its deadline or cancellation
  std::size_t bodyLimit = 0;         // bytes of body kept; one more makes the body too large
  int maxRedirects = 0;
  // Asked before each redirect is followed, with the absolute target; an error refuses it and
  // ends the exchange with that error. Empty: every target within the count is followed.
  std::function<Result<void>(std::string_view target)> checkRedirect;
  // Asked on every hop with each address a connection is about to be opened to (numeric text),
  // whether the system's lookup or the options' resolve list gave it; an error refuses that
  // address. Being the address connected to, no second lookup can change it. When set, no proxy
  // is used: the proxy's address would be checked instead of the host's.
  std::function<Result<void>(std::string_view address)> checkAddress;
};

struct HttpsAnswer {
  long status = 0;
  std::string contentType;  // the final answer's "Content-Type", or empty
  // The whole body, or why it could not be had whole: too large, broken off, out of time.
  Result<std::string> body;
  bool bodyTooLarge = false;  // it failed by passing the body limit

  bool succeeded() const { return status >= 200 && status <= 299; }
};

// Fails when no final answer arrived: no connection, TLS refused, a protocol other than https, time
// limit or cancellation before the answer's head, a refused redirect or address, "too many redirects".
Result<HttpsAnswer> httpsGet(const HttpsClientOptions& options, const HttpsGet& request);

}  // namespace orv
