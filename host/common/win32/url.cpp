// URLs where there is no libcurl: a parser of absolute URLs as RFC 3986 writes them, as strict as
// libcurl's in what it refuses (blanks and control bytes, a host with characters no host name has,
// a port past 65535) and the same in what it gives (the scheme in lower case, the path with its dot
// segments removed, "/" for an empty path).
#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/ascii_case.h"
#include "common/url.h"
#include "common/url_query.h"

// The header names its handle after libcurl's; here it holds the parts.
struct Curl_URL {
  std::string scheme, user, password, options, host, port, path, query, fragment;
  bool userInfo = false, hasQuery = false, hasFragment = false;
};

namespace orv {

namespace {

// kUser, kPassword and kOptions are meant for has(); part() answers them, like kURL, with the
// whole URL.
enum Part { kScheme, kHost, kPort, kPath, kQuery, kUser, kPassword, kOptions, kURL };
constexpr unsigned kDecode = 1;       // the path with its escapes decoded
constexpr unsigned kDefaultPort = 2;  // the scheme's port when none is written

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// "%" is not among them, so a host written with escapes is refused.
bool isHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Takes the text between the brackets. A zone such as "%eth0" fails, since "%" is not an accepted
// character.
bool validIPv6(std::string_view inside) {
  return !inside.empty() && inside.find(':') != std::string_view::npos &&
         std::ranges::all_of(inside, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
}

// Empty for other schemes, so URL::port() can be empty when the URL names no port.
std::string defaultPort(const std::string& scheme) {
  if (scheme == "https") return "443";
  if (scheme == "http") return "80";
  return {};
}

// "/a/./b/../c" -> "/a/c".
std::string withoutDotSegments(std::string_view path) {
  // The path must be empty or begin with "/", as parse() leaves it. The kept segments are views
  // into it, joined again at the end.
  std::vector<std::string_view> kept;
  bool trailing = false;
  while (!path.empty()) {
    path.remove_prefix(1);  // the "/"
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    // A last segment of "." or ".." names a folder, so the result ends in a slash: "/a/b/.." gives
    // "/a/".
    trailing = segment == "." || segment == "..";
    if (segment == "..") {
      // A ".." at the root has nothing to drop: "/../x" gives "/x".
      if (!kept.empty()) kept.pop_back();
    } else if (segment != ".") {
      // Empty segments are kept too, so "/a//b" and the closing slash of "/a/" survive.
      kept.push_back(segment);
    }
  }
  std::string out;
  for (auto segment : kept) out += "/" + std::string(segment);
  if (trailing || out.empty()) out += "/";
  return out;
}

// Percent-escapes decoded; empty when one hides a control byte.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A "%" without two hexadecimal digits after it stays as it is: "%41%zz" gives "A%zz".
    // Decoding happens once, so "%2541" gives "%41".
    if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    out += c;
  }
  return out;
}

Result<void> parseAuthority(std::string_view authority, Curl_URL& url) {
  // The last "@" divides: in "a@b@h" the host is "h" and the user "a@b".
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    url.userInfo = true;
    std::string_view info = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    if (auto semi = info.find(';'); semi != std::string_view::npos) {
      url.options = info.substr(semi + 1);
      info = info.substr(0, semi);
    }
    auto colon = info.find(':');
    url.user = info.substr(0, colon);
    if (colon != std::string_view::npos) url.password = info.substr(colon + 1);
  }
  std::string_view host = authority, port;
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    if (close == std::string_view::npos || !validIPv6(authority.substr(1, close - 1))) return fail("Bad IPv6 address");
    host = authority.substr(0, close + 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return fail("Bad IPv6 address");
    if (!rest.empty()) port = rest.substr(1);
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    // Divided at the first colon, so a second one lands in the port, where the number check
    // refuses it.
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return fail("No host part in the URL");
  if (!host.starts_with('[') && !std::ranges::all_of(host, isHostChar)) return fail("Bad hostname");
  // A colon with nothing after it counts as no port written.
  if (!port.empty()) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so `end` must be the end of the
    // text: "80x" is refused. Writing the number back drops leading zeros, "0443" becoming "443".
    if (ec != std::errc() || end != port.data() + port.size() || value > 65535) return fail("Port number was not a decimal number between 0 and 65535");
    url.port = std::to_string(value);
  }
  url.host = host;
  return {};
}

}  // namespace

// Defined here because deleting needs the complete Curl_URL, which the header does not have.
void URL::Free::operator()(Curl_URL* url) const { delete url; }

Result<URL> URL::parse(std::string_view text) {
  // The next check would catch a zero byte as well; this one gives it a message of its own.
  if (text.find('\0') != std::string_view::npos) return fail("URL holds a zero byte");
  if (std::ranges::any_of(text, [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
    return fail("Malformed input to a URL function");
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
      !std::ranges::all_of(text.substr(0, colon), isSchemeChar))
    return fail("Bad scheme");
  // Owned from here on, so the early returns below free the parts.
  URL url(new Curl_URL);
  Curl_URL& parts = *url.handle_;
  parts.scheme = lowered(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return fail("Bad URL");
  rest.remove_prefix(2);
  // The authority ends at the first of these, so an "@" or ":" further on is never taken for user
  // info or a port.
  auto end = rest.find_first_of("/?#");
  if (auto made = parseAuthority(rest.substr(0, end), parts); !made) return std::unexpected(made.error());
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // The fragment goes first, because a "?" after the "#" belongs to it: "/p#a?b" has the fragment
  // "a?b" and no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    parts.hasFragment = true;
    parts.fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    parts.hasQuery = true;
    parts.query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  parts.path = withoutDotSegments(rest);
  return url;
}

// Gives one part, or for the values without a case the whole URL put together again. That text is
// the normalized form: scheme in lower case, dot segments gone, a port only if one was written.
std::string URL::part(int which, unsigned flags) const {
  const Curl_URL& p = *handle_;
  switch (which) {
    case kScheme: return p.scheme;
    case kHost: return p.host;
    case kPort: return p.port.empty() && (flags & kDefaultPort) ? defaultPort(p.scheme) : p.port;
    // Decoding gives an empty path when an escape hides a control byte; without kDecode the path
    // keeps its escapes.
    case kPath: return flags & kDecode ? decoded(p.path) : p.path;
    case kQuery: return p.query;
    default: break;
  }
  std::string out = p.scheme + "://";
  if (p.userInfo) out += p.user + (p.password.empty() ? "" : ":" + p.password) + (p.options.empty() ? "" : ";" + p.options) + "@";
  out += p.host + (p.port.empty() ? "" : ":" + p.port) + p.path;
  if (p.hasQuery) out += "?" + p.query;
  if (p.hasFragment) out += "#" + p.fragment;
  return out;
}

bool URL::has(int which) const {
  const Curl_URL& p = *handle_;
  switch (which) {
    case kQuery: return p.hasQuery;
    case kPort: return !p.port.empty();
    case kUser: return p.userInfo;
    case kPassword: return !p.password.empty();
    case kOptions: return !p.options.empty();
    default: return true;
  }
}

std::string URL::scheme() const { return part(kScheme); }
std::string URL::host() const { return part(kHost); }
std::string URL::port() const { return part(kPort, kDefaultPort); }
std::string URL::path() const { return part(kPath, kDecode); }
std::string URL::text() const { return part(kURL); }

// What goes on the request line: the path with its escapes kept, unlike path(), and no fragment,
// which is not sent to servers.
std::string URL::target() const {
  std::string out = part(kPath);
  if (has(kQuery)) out += "?" + part(kQuery);
  return out;
}

bool URL::hasUserInfo() const { return has(kUser) || has(kPassword) || has(kOptions); }
bool URL::hasPort() const { return has(kPort); }

void URL::setQueryParameters(const std::vector<std::pair<std::string, std::string>>& parameters) {
  handle_->query = mergedQuery(handle_->query, parameters);
  // Set even if the merged query comes out empty; without it target() and text() would leave out a
  // query added to a URL that had none.
  handle_->hasQuery = true;
}

}  // namespace orv
