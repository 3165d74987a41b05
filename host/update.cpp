/*
 * Fetches a version manifest over HTTPS, compares it with the running version and answers the page
 * as JSON; a second handler opens a download page in the browser. The check reads the manifest
 * into a struct, normalises it, then derives the update flags from it. Download addresses from the
 * manifest and from the page pass through updatePageAddress, which rebuilds them on an approved
 * host name before they are used. The handlers share one constant configuration and keep no state
 * between requests.
 */
#include "update.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "common/ascii_case.h"
#include "common/json_reply.h"
#include "common/request_context.h"
#include "common/request_fields.h"
#include "common/trim.h"
#include "common/url.h"

namespace orv {

namespace {

// Gives at least one part: empty text yields one empty part, and "1..2" yields "1", "" and "2".
// The parts are views into the text. For the last part the count is npos minus start, which substr
// cuts to what is left.
std::vector<std::string_view> splitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// A decimal integer of 64 bits with an optional sign, and nothing else.
std::optional<long long> wholeNumber(std::string_view text) {
  // One sign at most is stripped here, so "+-5" fails the digit test and a lone "-" counts as
  // empty. A number too large for 64 bits passes that test and is refused by from_chars.
  std::string_view digits = text.starts_with('+') || text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  if (text.starts_with('+')) text = digits;  // the reader takes a minus sign only
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The manifest as the update server writes it, and as the check answers it once normalised.
struct UpdateManifest {
  std::string latestVersion;
  std::string minimumVersion;
  std::string title;
  std::string message;
  std::string downloadURL;
  std::string sha256;
  // False when the manifest leaves it out; the check raises it when the running version is below
  // minimumVersion.
  bool mandatory = false;
  std::string publishedAt;
};

// Field names in any case; unknown fields ignored; a field of the wrong type refuses the whole.
std::optional<UpdateManifest> readManifest(std::string_view body) {
  auto fields = RequestFields::parse(body);
  if (!fields) return std::nullopt;
  UpdateManifest m;
  if (!fields->texts({{"latest_version", &m.latestVersion}, {"minimum_version", &m.minimumVersion}, {"title", &m.title},
                      {"message", &m.message}, {"download_url", &m.downloadURL}, {"sha256", &m.sha256},
                      {"published_at", &m.publishedAt}}))
    return std::nullopt;
  // Two layers: no outer value refuses the manifest, while no inner value means that the flag is
  // simply off.
  auto mandatory = fields->flag("mandatory");
  if (!mandatory) return std::nullopt;
  m.mandatory = mandatory->value_or(false);
  return m;
}

// A malformed version becomes empty here. For latestVersion that makes the check fail; for
// minimumVersion it drops the minimum. The publication time is passed on untouched.
void normalize(UpdateManifest& m) {
  m.latestVersion = normalizeVersion(m.latestVersion);
  m.minimumVersion = normalizeVersion(m.minimumVersion);
  m.title = trimSpace(m.title);
  m.message = trimSpace(m.message);
  m.downloadURL = trimSpace(m.downloadURL);
  m.sha256 = lowered(trimSpace(m.sha256));
}

// The fields in the manifest's own order; the empty optional ones left out.
ordered_json manifestJson(const UpdateManifest& m) {
  ordered_json out;
  auto optional = [&out](const char* key, const std::string& value) {
    if (!value.empty()) out[key] = value;
  };
  out["latest_version"] = m.latestVersion;
  optional("minimum_version", m.minimumVersion);
  optional("title", m.title);
  optional("message", m.message);
  optional("download_url", m.downloadURL);
  optional("sha256", m.sha256);
  out["mandatory"] = m.mandatory;
  optional("published_at", m.publishedAt);
  return out;
}

std::string nanosecondsNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

}  // namespace

// Traced: " v V1.2 " is trimmed, loses "v", is trimmed again and loses "V", leaving "1.2". "vv1"
// keeps its second "v" and gives empty, as does "1.2-beta". The digits stay as written, so "01.2"
// is not shortened.
std::string normalizeVersion(std::string_view text) {
  std::string_view version = trimSpace(text);
  if (version.starts_with('v')) version.remove_prefix(1);
  version = trimSpace(version);
  if (version.starts_with('V')) version.remove_prefix(1);
  if (version.empty()) return {};
  for (auto part : splitDots(version))
    if (!wholeNumber(part)) return {};
  return std::string(version);
}

// Parts compare as numbers, so "1.10" is above "1.9", and "1.2" equals "1.2.0". One bad part
// empties the whole version: "2.x" is compared as 0, not as 2.0.
int compareVersions(std::string_view a, std::string_view b) {
  auto numbers = [](std::string_view version) {
    std::vector<long long> out;
    // The parts are views into this text, which must outlive them.
    const std::string normal = normalizeVersion(version);
    for (auto part : splitDots(normal)) out.push_back(wholeNumber(part).value_or(0));
    return out;
  };
  auto left = numbers(a), right = numbers(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    long long x = i < left.size() ? left[i] : 0, y = i < right.size() ? right[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The redirect check of the manifest request. The host is compared in the form comparableHost
// gives, so entries of kApprovedUpdateHosts must be written in that form to match.
bool allowedUpdateHost(std::string_view url) {
  auto parsed = URL::parse(url);
  return parsed && parsed->scheme() == "https" &&
         std::ranges::find(kApprovedUpdateHosts, comparableHost(parsed->host())) != kApprovedUpdateHosts.end();
}

std::optional<std::string> updatePageAddress(std::string_view url) {
  // A browser reads a backslash as a slash, so "https://a\@b/" would open a, where the parser sees b.
  if (url.find('\\') != std::string_view::npos) return std::nullopt;
  auto parsed = URL::parse(url);
  if (!parsed || parsed->scheme() != "https" || parsed->hasUserInfo() || parsed->hasPort()) return std::nullopt;
  auto host = std::ranges::find(kApprovedUpdateHosts, comparableHost(parsed->host()));
  if (host == kApprovedUpdateHosts.end()) return std::nullopt;
  // The host is taken from the approved list, not from the input, so the browser gets the list's
  // spelling whatever case the URL used.
  return "https://" + std::string(*host) + parsed->target();
}

void handleUpdateCheck(const UpdateConfig& config, const httplib::Request&, httplib::Response& res) {
  // Created before anything else, so preparing the address counts towards the time limit too.
  RequestContext context = contextWithTimeout(kUpdateCheckLimit);
  auto address = URL::parse(config.manifestURL);
  if (!address) return replyError(res, 500, "update URL is invalid");
  address->setQueryParameters({{"app", std::string(kVersion)}, {"_ts", nanosecondsNow()}});
  std::string url = address->text();
  if (url.empty()) return replyError(res, 500, "update request could not be prepared");

  HttpsGet get{
      .url = url,
      .headers = {"Accept: application/json",
                  "Cache-Control: no-cache, no-store, max-age=0", "Pragma: no-cache"},
      .context = context,
      .bodyLimit = kUpdateManifestLimit,
      .maxRedirects = kUpdateRedirectLimit,
      .checkRedirect = [](std::string_view target) -> Result<void> {
        if (!allowedUpdateHost(target)) return fail("update redirect is not allowed");
        return {};
      },
  };
  auto answer = httpsGet(config.client, get);
  if (!answer) return replyError(res, 502, "update server is unavailable");
  if (!answer->succeeded())
    return replyError(res, 502, "update server returned HTTP " + std::to_string(answer->status));
  if (!answer->body) return replyError(res, 502, "update manifest is invalid");
  auto manifest = readManifest(*answer->body);
  if (!manifest) return replyError(res, 502, "update manifest is not valid JSON");

  normalize(*manifest);
  // Covers a missing version as well as one that normalize emptied.
  if (manifest->latestVersion.empty()) return replyError(res, 502, "update manifest has no version");
  // The default page goes through the same check as an address from the manifest, so it must
  // itself lie on an approved host, or the check answers 502.
  if (manifest->downloadURL.empty()) manifest->downloadURL = kUpdateDownloadPage;
  auto page = updatePageAddress(manifest->downloadURL);
  if (!page) return replyError(res, 502, "update download URL is not approved");
  manifest->downloadURL = std::move(*page);
  bool available = compareVersions(manifest->latestVersion, kVersion) > 0;
  // The flag is only ever raised: a manifest that says mandatory stays so. It does not depend on
  // update_available: running 1.4 with latest 1.4 and minimum 1.5 gives mandatory true and no
  // update available.
  if (!manifest->minimumVersion.empty() && compareVersions(kVersion, manifest->minimumVersion) < 0)
    manifest->mandatory = true;
  replyJson(res, 200,
            ordered_json{{"current_version", std::string(kVersion)},
                         {"manifest", manifestJson(*manifest)},
                         {"ok", true},
                         {"update_available", available}});
}

void handleOpenUpdatePage(const UpdateConfig& config, const httplib::Request& req, httplib::Response& res) {
  auto fields = RequestFields::parse(req.body);
  if (!fields) return replyError(res, 400, "invalid update URL");
  auto url = fields->text("url");
  if (!url) return replyError(res, 400, "invalid update URL");
  // An absent "url" becomes empty text, which has no https scheme and so is answered as not
  // approved.
  auto page = updatePageAddress(trimSpace(url->value_or("")));
  if (!page) return replyError(res, 400, "update URL is not approved");
  // Calling an empty std::function would throw, so it is tested first. What is opened is the
  // rebuilt address, not the text the page sent.
  if (!config.openURL || !config.openURL(*page)) return replyError(res, 500, "could not open the download page");
  replyJson(res, 200, json{{"ok", true}});
}

// Both route handlers hold the shared configuration, so it lives as long as either of them.
void registerUpdateHandlers(Service& service, UpdateConfig config) {
  auto shared = std::make_shared<const UpdateConfig>(std::move(config));
  service.route("GET /api/update/check", {.noStore = true},
                [shared](auto& req, auto& res) { handleUpdateCheck(*shared, req, res); });
  // No separate tooLarge text is set, so a body over the limit gets its 413 with this same refusal
  // text.
  service.route("POST /api/update/open", {.bodyLimit = kUpdateOpenRequestLimit, .refusal = "invalid update URL"},
                [shared](auto& req, auto& res) { handleOpenUpdatePage(*shared, req, res); });
}

}  // namespace orv
