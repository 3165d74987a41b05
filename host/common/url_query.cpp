/*
 * Takes a query apart into decoded pairs and writes it back in one uniform form. mergedQuery()
 * drops the old pairs whose key is set anew, appends the new ones, sorts and escapes. Keys are
 * compared after decoding, so "a%62" and "ab" are the same key.
 */
#include "common/url_query.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/url.h"

namespace orv {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// A form value as written in a query: "+" is a blank; a "%" without two hex digits stays itself.
std::string queryUnescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a slash. Skipping two more characters keeps the digits from
      // being copied as text.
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
    // Empty items, as in "a=1&&b=2", leave no pair behind.
    if (item.empty()) continue;
    auto eq = item.find('=');
    std::string_view key = item.substr(0, eq);
    // Only the first "=" splits: "a=b=c" gives "a" and "b=c". A bare "a" gets an empty value and
    // is later written as "a=".
    std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
    pairs.emplace_back(queryUnescape(key), queryUnescape(value));
  }
  return pairs;
}

}  // namespace

std::string mergedQuery(std::string_view query, const std::vector<std::pair<std::string, std::string>>& parameters) {
  auto pairs = splitQuery(query);
  std::erase_if(pairs, [&](const auto& pair) {
    return std::ranges::any_of(parameters, [&](const auto& p) { return p.first == pair.first; });
  });
  pairs.insert(pairs.end(), parameters.begin(), parameters.end());
  // The sort must be stable to keep the order of a key's values: "b=2&a=1&b=1" with c=3 added
  // becomes "a=1&b=2&b=1&c=3".
  std::ranges::stable_sort(pairs, {}, &std::pair<std::string, std::string>::first);
  std::string merged;
  for (const auto& [key, value] : pairs) {
    if (!merged.empty()) merged += '&';
    merged += queryEscape(key) + "=" + queryEscape(value);
  }
  return merged;
}

std::string queryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte from 0x80 up gives table indexes of 0 to 15: 0xE9 becomes "%E9".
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
  // Both brackets must be there to be removed: "[::1]" becomes "::1", while "[::1" keeps its
  // bracket.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string name = lowered(host);
  if (name.ends_with('.')) name.pop_back();
  return name;
}

}  // namespace orv
