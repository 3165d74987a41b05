/*
 * Wraps a libcurl URL handle, which the unique_ptr frees. After parse(), the accessors ask the
 * handle for one part at a time; a part that is missing or that libcurl refuses comes back as "",
 * so has() is there to tell whether it was present.
 */
#include "common/url.h"

#include <curl/curl.h>

#include "common/url_query.h"

namespace orv {

void URL::Free::operator()(Curl_URL* url) const { curl_url_cleanup(url); }

Result<URL> URL::parse(std::string_view text) {
  URL url(curl_url());
  if (!url.handle_) return fail("out of memory");
  // The parser reads a C string: a zero byte inside would cut the URL short unseen.
  if (text.find('\0') != std::string_view::npos) return fail("URL holds a zero byte");
  // Without flags libcurl guesses no scheme, so "example.org/a" is refused.
  if (CURLUcode rc = curl_url_set(url.handle_.get(), CURLUPART_URL, std::string(text).c_str(), 0); rc != CURLUE_OK)
    return fail(curl_url_strerror(rc));
  return url;
}

std::string URL::part(int which, unsigned flags) const {
  char* value = nullptr;
  if (curl_url_get(handle_.get(), static_cast<CURLUPart>(which), &value, flags) != CURLUE_OK) return {};
  std::string out(value);
  // libcurl allocated the text, so it must go back through curl_free once copied.
  curl_free(value);
  return out;
}

bool URL::has(int which) const {
  char* value = nullptr;
  bool present = curl_url_get(handle_.get(), static_cast<CURLUPart>(which), &value, 0) == CURLUE_OK;
  curl_free(value);
  return present;
}

std::string URL::scheme() const { return part(CURLUPART_SCHEME); }
std::string URL::host() const { return part(CURLUPART_HOST); }
std::string URL::port() const { return part(CURLUPART_PORT, CURLU_DEFAULT_PORT); }
std::string URL::path() const { return part(CURLUPART_PATH, CURLU_URLDECODE); }
std::string URL::text() const { return part(CURLUPART_URL); }

std::string URL::target() const {
  std::string out = part(CURLUPART_PATH);
  if (has(CURLUPART_QUERY)) out += "?" + part(CURLUPART_QUERY);
  return out;
}

bool URL::hasUserInfo() const { return has(CURLUPART_USER) || has(CURLUPART_PASSWORD) || has(CURLUPART_OPTIONS); }
bool URL::hasPort() const { return has(CURLUPART_PORT); }

void URL::setQueryParameters(const std::vector<std::pair<std::string, std::string>>& parameters) {
  // No encoding flag is passed because mergedQuery() has already escaped each part; encoding again
  // would turn "%" into "%25".
  curl_url_set(handle_.get(), CURLUPART_QUERY, mergedQuery(part(CURLUPART_QUERY), parameters).c_str(), 0);
}

}  // namespace orv
