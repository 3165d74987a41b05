#pragma once
// Standard base64 with padding.
#include <optional>
#include <string>
#include <string_view>

namespace orv {

std::string base64Encode(std::string_view bytes);

// Line breaks (CR, LF) are skipped; anything else outside the alphabet, or bad padding, fails.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace orv
