/*
 * Fetches outside data for the page: a provider feed whose URL comes with the request, and a
 * satellites list whose URL comes from the config. The feed's URL is filled in, parsed and checked
 * first, and callbacks given to the fetch apply the same host rules to redirect targets and to
 * addresses. Both handlers then sort the outcome in the same order: no connection, a bad HTTP
 * status, a broken body, unfit content, and last the JSON reply. They share one constant config.
 */
#include "feeds.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/ip_address.h"
#include "common/json_reply.h"
#include "common/request_context.h"
#include "common/request_fields.h"
#include "common/trim.h"
#include "common/url.h"
#include "common/utf8.h"

namespace orv {

namespace {

constexpr std::string_view kInvalidRequest = "invalid live-source request";
constexpr std::string_view kRefusedURL = "use an approved public HTTPS provider URL";
// The 16 MB is plain text, not taken from kFeedBodyLimit, so a change of that limit needs a change
// here.
constexpr std::string_view kBadFeed = "provider response must be UTF-8 JSON/CSV and no larger than 16 MB";
constexpr std::string_view kBadSatellitesList = "OpenPLi response was not a valid UTF-8 satellites.xml file";
constexpr std::string_view kInvalidOpenPliRequest = "invalid OpenPLi request";

// A body cut off or out of time failed as the connection did; only a body too large is the answer's own fault.
bool bodyConnectionFailed(const HttpsAnswer& answer) { return !answer.body && !answer.bodyTooLarge; }

std::string_view withoutBrackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

// a.b.c.d as its four bytes; 0.0.0.0/8 is "this network", which some systems connect as loopback.
bool blockedIPv4(const unsigned char* b) {
  return b[0] == 127 || b[0] == 10 || (b[0] == 172 && b[1] >= 16 && b[1] <= 31) || (b[0] == 192 && b[1] == 168) ||
         (b[0] == 169 && b[1] == 254) || (b[0] == 224 && b[1] == 0 && b[2] == 0) || b[0] == 0;
}

bool blockedIPv6(const std::array<unsigned char, 16>& b) {
  bool zeros10 = std::all_of(b.begin(), b.begin() + 10, [](unsigned char c) { return c == 0; });
  bool zeros12 = zeros10 && b[10] == 0 && b[11] == 0;
  // The last four bytes as one number separate :: (0) and ::1 (1) from embedded IPv4 addresses:
  // ::7f00:1 gives 0x7F000001 and is judged as 127.0.0.1.
  std::uint32_t last = std::uint32_t{b[12]} << 24 | std::uint32_t{b[13]} << 16 | std::uint32_t{b[14]} << 8 | b[15];
  // An IPv4 address mapped (::ffff:a.b.c.d) or in the old compatible form (::a.b.c.d, past ::1) is itself.
  if ((zeros10 && b[10] == 0xFF && b[11] == 0xFF) || (zeros12 && last > 1)) return blockedIPv4(b.data() + 12);
  bool unspecifiedOrLoopback = zeros12 && last <= 1;  // :: and ::1
  // The masks test prefixes that end inside a byte: 0xFE matches fc and fd (unique local), 0xC0
  // matches fe80 to febf (link-local). ff02 is link-local multicast.
  return unspecifiedOrLoopback || (b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) ||
         (b[0] == 0xFF && b[1] == 0x02);
}

struct ProviderRequest {
  std::string url;
  std::string apiKey;
  std::string satellite;
};

std::optional<ProviderRequest> readProviderRequest(std::string_view body) {
  auto fields = RequestFields::parse(body);
  if (!fields) return std::nullopt;
  ProviderRequest r;
  if (!fields->texts({{"url", &r.url}, {"api_key", &r.apiKey}, {"satellite", &r.satellite}})) return std::nullopt;
  return r;
}

// The URL with every "{satellite}" replaced by the satellite, escaped for a query component.
std::string placeSatellite(std::string_view url, std::string_view satellite) {
  constexpr std::string_view kPlaceholder = "{satellite}";
  std::string escaped = queryEscape(satellite), out;
  // The view moves past each placeholder, so inserted text is not searched again and the loop ends
  // whatever the satellite holds.
  for (auto at = url.find(kPlaceholder); at != std::string_view::npos; at = url.find(kPlaceholder)) {
    out.append(url.substr(0, at)).append(escaped);
    url.remove_prefix(at + kPlaceholder.size());
  }
  return out.append(url);
}

// An https URL with a host that is neither the local machine nor a private network's.
std::optional<URL> approvedProviderURL(std::string_view text) {
  // Both the first URL and redirect targets pass through here. An ordinary host name is not
  // resolved at this point; the address it leads to is judged by checkAddress.
  auto url = URL::parse(text);
  if (!url || url->scheme() != "https" || url->host().empty() || blockedDataSourceHost(url->host()))
    return std::nullopt;
  return std::move(*url);
}

// The last element of the path; "live-feed.json" when it has none.
std::string feedName(const URL& url) {
  std::string path = url.path();
  auto end = path.find_last_not_of('/');
  // "/feeds/a.csv/" gives "a.csv"; an empty path or one of slashes alone gets the fallback name.
  if (end == std::string::npos) return "live-feed.json";
  path.resize(end + 1);
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

// Takes host names as well as addresses in text form. A name that is neither localhost nor numeric
// gives false, which says nothing about where it leads.
bool blockedDataSourceHost(std::string_view host) {
  std::string name = comparableHost(trimSpace(host));
  if (name == "localhost" || name.ends_with(".localhost")) return true;
  // Every numeric form the system's resolver reads as IPv4, as curl does: 127.1, 0x7f.0.0.1, 2130706433.
  if (auto v4 = numericIPv4(name)) return blockedIPv4(v4->data());
  // "fe80::1%eth0" is read as "fe80::1"; with no "%" the whole name is used.
  auto v6 = numericIPv6(name.substr(0, name.find('%')));  // without a zone
  return v6 && blockedIPv6(*v6);
}

void handleFetchDataSource(const FeedsConfig& config, const httplib::Request& req, httplib::Response& res) {
  auto request = readProviderRequest(req.body);
  if (!request) return replyError(res, 400, kInvalidRequest);
  // The satellite goes in before parsing, so the check sees the complete URL, even when the
  // placeholder stood in the host.
  auto url = approvedProviderURL(placeSatellite(trimSpace(request->url), trimSpace(request->satellite)));
  if (!url) return replyError(res, 400, kRefusedURL);

  std::vector<std::string> keyHeaders;
  if (auto key = trimSpace(request->apiKey); !key.empty())
    keyHeaders = {"Authorization: Bearer " + std::string(key), "X-API-Key: " + std::string(key)};
  // A name that leads to a refused address is refused like the address itself; on a redirect
  // target it ends the fetch as a connection failure.
  bool redirected = false, firstHostRefused = false;
  HttpsGet get{
      .url = url->text(),
      .headers = {"Accept: application/json,text/csv,text/plain;q=0.9"},
      .originHeaders = std::move(keyHeaders),
      .context = contextWithTimeout(kFeedFetchLimit),
      .bodyLimit = kFeedBodyLimit,
      .maxRedirects = kFeedRedirectLimit,
      .checkRedirect = [&redirected](std::string_view target) -> Result<void> {
        // Set before the target is checked, so that an address refused from here on is not blamed
        // on the first host.
        redirected = true;
        if (!approvedProviderURL(target)) return fail("redirect to a URL that is not an approved public HTTPS URL");
        return {};
      },
      .checkAddress = [&](std::string_view address) -> Result<void> {
        const auto& allowed = config.allowedAddresses;
        // The exceptions in the config match the address text exactly. They apply to addresses
        // only: a URL that itself names a blocked host was already refused above.
        if (!blockedDataSourceHost(address) || std::ranges::find(allowed, address) != allowed.end()) return {};
        firstHostRefused = firstHostRefused || !redirected;
        return fail("the host's address " + std::string(address) + " is not a public address");
      },
  };
  auto answer = httpsGet(config.client, get);
  // A refused first host is the request's fault and gets the same 400 as a refused URL; failures
  // after a redirect fall through to 502.
  if (!answer && firstHostRefused) return replyError(res, 400, kRefusedURL);
  if (!answer) return replyError(res, 502, "provider connection failed: " + answer.error().message);
  if (!answer->succeeded()) return replyError(res, 502, "provider returned HTTP " + std::to_string(answer->status));
  if (bodyConnectionFailed(*answer))
    return replyError(res, 502, "provider connection failed: " + answer->body.error().message);
  // A missing body can only mean one that was too large here, since the other causes were answered
  // just above.
  if (!answer->body || !isValidUTF8(*answer->body)) return replyError(res, 502, kBadFeed);

  json out{{"ok", true},
           {"name", feedName(*url)},
           {"host", std::string(withoutBrackets(url->host()))},
           {"content_type", answer->contentType}};
  // Moved, not copied, as the body can be large; nothing may read it after this. Name and host in
  // the reply are those of the requested URL, not of a redirect target.
  out["content"] = std::move(*answer->body);
  replyJson(res, 200, out);
}

void handleFetchOpenPli(const FeedsConfig& config, const httplib::Request& req, httplib::Response& res) {
  if (req.method != "GET" && req.method != "POST") return replyMethodNotAllowed(res);
  HttpsGet get{
      .url = config.openPliURL,
      .headers = {"Accept: application/xml,text/xml,text/plain;q=0.9"},
      .context = contextWithTimeout(kOpenPliFetchLimit),
      .bodyLimit = kOpenPliBodyLimit,
      .maxRedirects = kFeedRedirectLimit,
  };
  auto answer = httpsGet(config.client, get);
  if (!answer) return replyError(res, 502, "OpenPLi connection failed: " + answer.error().message);
  if (!answer->succeeded()) return replyError(res, 502, "OpenPLi returned HTTP " + std::to_string(answer->status));
  if (bodyConnectionFailed(*answer)) return replyError(res, 502, "OpenPLi connection failed: " + answer->body.error().message);
  const auto& body = answer->body;
  // A search for two opening tags, not an XML parse: it turns away an HTML page sent with a
  // success status.
  if (!body || !isValidUTF8(*body) || !body->contains("<satellites") || !body->contains("<transponder"))
    return replyError(res, 502, kBadSatellitesList);

  // The URL is parsed only to show its host; if that fails, the reply carries an empty host.
  auto source = URL::parse(config.openPliURL);
  json out{{"ok", true},
           {"name", "satellites.xml"},
           {"host", source ? std::string(withoutBrackets(source->host())) : std::string()},
           {"source", std::string(kOpenPliSource)},
           {"source_url", config.openPliURL},
           {"content_type", answer->contentType}};
  out["content"] = std::move(*answer->body);
  replyJson(res, 200, out);
}

void registerFeedHandlers(Service& service, FeedsConfig config) {
  // Both handlers hold a share of the config, so it lives as long as either of them.
  auto shared = std::make_shared<const FeedsConfig>(std::move(config));
  service.route("POST /api/fetch-data-source", {.bodyLimit = kFeedRequestLimit, .refusal = kInvalidRequest},
                [shared](auto& req, auto& res) { handleFetchDataSource(*shared, req, res); });
  // Two methods: the handler checks them. The request has no body: one is refused unread.
  service.route("/api/fetch-openpli", {.bodyLimit = 0, .refusal = kInvalidOpenPliRequest},
                [shared](auto& req, auto& res) { handleFetchOpenPli(*shared, req, res); });
}

}  // namespace orv
