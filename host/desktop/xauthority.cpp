/*
 * Cuts an X authority file down to the entries of one display. The display name is reduced to its
 * number, then a view of the file shrinks field by field, and each entry whose number matches is
 * appended byte for byte.
 */
#include "desktop/xauthority.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace orv {

namespace {

// "host:12.0" -> "12".
std::optional<std::string_view> displayNumber(std::string_view display) {
  // The last colon counts, as an IPv6 host has its own: "::1:10.0" gives "10".
  auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || !std::ranges::all_of(number, [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return number;
}

// A big-endian 16-bit length followed by that many bytes; nullopt past the end.
std::optional<std::string_view> readCounted(std::string_view& rest) {
  if (rest.size() < 2) return std::nullopt;
  std::size_t length = static_cast<unsigned char>(rest[0]) << 8 | static_cast<unsigned char>(rest[1]);
  if (rest.size() < 2 + length) return std::nullopt;
  std::string_view field = rest.substr(2, length);
  rest.remove_prefix(2 + length);
  return field;
}

}  // namespace

std::string cookiesForDisplay(std::string_view authority, std::string_view display) {
  auto wanted = displayNumber(display);
  if (!wanted) return {};
  std::string kept;
  std::string_view rest = authority;
  while (!rest.empty()) {
    // An entry: family, then address, display number, cookie name and cookie, each counted.
    std::string_view entry = rest;
    // A damaged entry drops those already kept too.
    if (rest.size() < 2) return {};
    rest.remove_prefix(2);
    std::optional<std::string_view> fields[4];
    for (auto& field : fields)
      if (!(field = readCounted(rest))) return {};
    // fields[1] is the display number, and an empty one serves any display. What rest has lost
    // since the entry began is the entry's length.
    if (fields[1]->empty() || *fields[1] == *wanted) kept += entry.substr(0, entry.size() - rest.size());
  }
  return kept;
}

}  // namespace orv
