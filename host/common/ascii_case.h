#pragma once
// Letter case of ASCII texts: schemes, host names, extensions and keys compare without it.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace orv {

inline std::string lowered(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace orv
