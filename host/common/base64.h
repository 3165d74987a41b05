#pragma once
// Standard base64 with padding.
#include <optional>
#include <string>
#include <string_view>

namespace orv {

std::string base64Encode(std::string_view bytes);

// Line breaks (CR, LF) are skipped; anything else outside the alphabet, or bad padding, fails.
std::optional<std::string> base64Decode(std::string_view text);
// Decodes text[from, from + count) over the text itself, so a large content needs no second
// buffer; false (text left in an unspecified state) when it is not valid.
bool base64DecodeInPlace(std::string& text, std::size_t from = 0, std::size_t count = std::string::npos);

}  // namespace orv
