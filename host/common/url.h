#pragma once
// URLs parsed and written by libcurl's URL parser, the same one that the HTTPS client follows.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.h"

struct Curl_URL;

namespace orv {

class URL {
 public:
  // Absolute URLs only: a scheme and, for the web's schemes, a host.
  static Result<URL> parse(std::string_view text);

  std::string scheme() const;  // lower case
  std::string host() const;    // as written, without port; an IPv6 address in brackets
  std::string port() const;    // the scheme's own port when none is written
  std::string path() const;    // percent-escapes decoded; "" when they hide a control byte
  std::string target() const;  // the path and "?query" as written, escapes kept
  std::string text() const;
  bool hasUserInfo() const;    // a user, password or login options were written, even empty ones
  bool hasPort() const;        // a port was written, even the scheme's own

  // Sets query parameters, replacing any of the same names; the whole query is then written with
  // its keys in ascending order (a key's values keep their order), each part escaped as a form value.
  void setQueryParameters(const std::vector<std::pair<std::string, std::string>>& parameters);

 private:
  struct Free {
    void operator()(Curl_URL* url) const;
  };
  explicit URL(Curl_URL* handle) : handle_(handle) {}
  std::string part(int which, unsigned flags = 0) const;
  bool has(int which) const;
  std::unique_ptr<Curl_URL, Free> handle_;
};

// A host name as hosts are compared: without the brackets of an IPv6 address, in lower case, and
// without one trailing dot (the same host, written absolute).
std::string comparableHost(std::string_view host);

// A text escaped for a query component: letters, digits and "-_.~" stay, a blank becomes "+",
// every other byte "%XX" in upper-case hexadecimal.
std::string queryEscape(std::string_view text);

}  // namespace orv
