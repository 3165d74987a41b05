#pragma once
// DVB text as NSVC databases store it: an optional character-table selector, then the bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// Length of the character-table selector at the start of the value: 0, 1 or 3.
std::size_t nsvcSelectorLength(std::string_view bytes);

// The display text, always valid UTF-8. 0x11 values are big-endian UTF-16; everything else is
// UTF-8 when valid and ISO 8859-1 otherwise, without trailing zero bytes.
std::string decodeNSVCText(std::string_view bytes);

// The bytes to store for an edited text column: the original bytes when the text is unchanged,
// otherwise the new text behind a selector that fits it.
std::string editedNSVCBytes(std::string_view originalDisplay, std::string_view originalBytes, std::string_view newText);

}  // namespace orv
