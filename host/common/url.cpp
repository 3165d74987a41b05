#include "common/url.h"

#include <curl/curl.h>

#include <algorithm>

#include "common/ascii_case.h"

namespace orv {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A form value as written in a query: "+" is a blank; a "%" without two hex digits stays itself.
std::string queryUnescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> splitQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (item.empty()) continue;
    auto eq = item.find('=');
    std::string_view key = item.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
    pairs.emplace_back(queryUnescape(key), queryUnescape(value));
  }
  return pairs;
}

}  // namespace

void URL::Free::operator()(Curl_URL* url) const { curl_url_cleanup(url); }

Result<URL> URL::parse(std::string_view text) {
  URL url(curl_url());
  if (!url.handle_) return fail("out of memory");
  // The parser reads a C string: a zero byte inside would cut the URL short unseen.
  if (text.find('\0') != std::string_view::npos) return fail("URL holds a zero byte");
  if (CURLUcode rc = curl_url_set(url.handle_.get(), CURLUPART_URL, std::string(text).c_str(), 0); rc != CURLUE_OK)
    return fail(curl_url_strerror(rc));
  return url;
}

std::string URL::part(int which, unsigned flags) const {
  char* value = nullptr;
  if (curl_url_get(handle_.get(), static_cast<CURLUPart>(which), &value, flags) != CURLUE_OK) return {};
  std::string out(value);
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
  auto pairs = splitQuery(part(CURLUPART_QUERY));
  std::erase_if(pairs, [&](const auto& pair) {
    return std::ranges::any_of(parameters, [&](const auto& p) { return p.first == pair.first; });
  });
  pairs.insert(pairs.end(), parameters.begin(), parameters.end());
  std::ranges::stable_sort(pairs, {}, &std::pair<std::string, std::string>::first);
  std::string query;
  for (const auto& [key, value] : pairs) {
    if (!query.empty()) query += '&';
    query += queryEscape(key) + "=" + queryEscape(value);
  }
  curl_url_set(handle_.get(), CURLUPART_QUERY, query.c_str(), 0);
}

std::string queryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string comparableHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string name = lowered(host);
  if (name.ends_with('.')) name.pop_back();
  return name;
}

}  // namespace orv
