/*
 * Converts between stored NSVC text bytes and UTF-8 for display. Decoding reads the first byte as
 * a selector, strips trailing zeros and picks an encoding; editing goes the other way and writes
 * forms that the decoder reads back.
 */
#include "nsvc/dvb_text.h"

#include <cstdint>

#include "common/utf8.h"

namespace orv {

namespace {

std::string decodeUTF16BE(std::string_view bytes) {
  std::string out;
  // An odd last byte is half a unit and is dropped.
  std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 |
                                      static_cast<unsigned char>(bytes[2 * i + 1]));
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t u = unitAt(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      std::uint32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        // D8 3D DE 00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its
        // partner becomes U+FFFD below.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    appendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return out;
}

std::string decodeLatin1(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up take two bytes in UTF-8, so twice the size is enough.
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) appendUtf8(out, c);
  return out;
}

bool isASCII(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::size_t nsvcSelectorLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  unsigned char b = static_cast<unsigned char>(bytes[0]);
  if (b >= 0x01 && b <= 0x0B) return 1;
  // This selector needs two more bytes; a shorter value counts as having none.
  if (b == 0x10) return bytes.size() >= 3 ? 3 : 0;
  if (b >= 0x11 && b <= 0x15) return 1;
  return 0;
}

std::string decodeNSVCText(std::string_view bytes) {
  if (bytes.empty()) return {};
  bool wide = static_cast<unsigned char>(bytes[0]) == 0x11;
  std::string_view rest = bytes.substr(nsvcSelectorLength(bytes));
  // Wide text loses zeros in pairs only: 01 00 00 00 must keep the zero that belongs to U+0100.
  if (wide) {
    while (rest.size() >= 2 && rest[rest.size() - 1] == 0 && rest[rest.size() - 2] == 0) rest.remove_suffix(2);
    return decodeUTF16BE(rest);
  }
  while (!rest.empty() && rest.back() == 0) rest.remove_suffix(1);
  if (isValidUTF8(rest)) return std::string(rest);
  return decodeLatin1(rest);
}

std::string editedNSVCBytes(std::string_view originalDisplay, std::string_view originalBytes, std::string_view newText) {
  // Comes first, so that text whose decoding lost something still keeps its exact bytes.
  if (newText == originalDisplay) return std::string(originalBytes);
  if (!isASCII(newText)) return '\x15' + std::string(newText);
  // Also covers empty original bytes, so reading the first byte below is valid. With "B" as the
  // new text, 05 41 becomes 05 42, while 11 00 41 becomes 15 42.
  if (nsvcSelectorLength(originalBytes) == 0) return std::string(newText);
  unsigned char first = static_cast<unsigned char>(originalBytes[0]);
  // Single-byte tables hold ASCII as it is, so the original table stays.
  if (first >= 0x01 && first <= 0x0B) return static_cast<char>(first) + std::string(newText);
  return '\x15' + std::string(newText);
}

}  // namespace orv
