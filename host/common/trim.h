#pragma once
// White space around texts from requests and from SQLite.
#include <string_view>

namespace orv {

inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

inline std::string_view trimSpace(std::string_view text) {
  auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace orv
