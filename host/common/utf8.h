/*
 * Writes code points as UTF-8 and tells whether a run of bytes is well-formed UTF-8. The two
 * functions share no state: the writer appends to the caller's string without looking at what is
 * already there, and the checker reads one sequence after another and stops at the first bad one.
 */
#pragma once
// UTF-8: writing a code point, checking bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The caller passes a code point no higher than U+10FFFF; the range is not checked here. U+20AC
// takes the three-byte branch and gives E2 82 AC.
inline void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
inline bool isValidUTF8(std::string_view bytes) {
  std::size_t i = 0, n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // The bound is tested before the byte is read, so a sequence cut off at the end is refused, not
  // read past.
  auto continuation = [&](std::size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (!continuation(i + 1)) return false;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (!continuation(i + 1) || !continuation(i + 2)) return false;
      unsigned char c1 = at(i + 1);
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return false;  // overlong, surrogate
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return false;
      unsigned char c1 = at(i + 1);
      if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return false;  // overlong, too large
      i += 4;
    } else {
      // Stray continuation bytes, C0 and C1 (they could only begin overlong forms) and F5 to FF
      // end up here.
      return false;
    }
  }
  return true;
}

}  // namespace orv
