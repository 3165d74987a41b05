#include "common/base64.h"

#include <array>
#include <cstdint>

namespace orv {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeReverse() {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr auto kReverse = makeReverse();
}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
  }
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    uint32_t v = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

namespace {
// Writes the bytes to `out` and gives their count. `out` may be the text itself: each byte is
// written after the text that makes it was read.
std::optional<std::size_t> decodeInto(std::string_view text, char* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t written = 0, i = 0;
  // Whole groups of four digits make three bytes at once, up to the first line break or padding;
  // the loop below takes the rest a character at a time.
  for (; i + 4 <= text.size(); i += 4) {
    int a = kReverse[in[i]], b = kReverse[in[i + 1]], c = kReverse[in[i + 2]], d = kReverse[in[i + 3]];
    if ((a | b | c | d) < 0) break;
    uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
    out[written] = static_cast<char>(v >> 16);
    out[written + 1] = static_cast<char>(v >> 8);
    out[written + 2] = static_cast<char>(v);
    written += 3;
  }
  uint32_t acc = 0;
  int bits = 0, digits = 0, padding = 0;
  for (char c : text.substr(i)) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = kReverse[static_cast<unsigned char>(c)];
    if (v < 0 || padding > 0) return std::nullopt;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    ++digits;
    if (bits >= 8) {
      bits -= 8;
      out[written++] = static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  if ((digits + padding) % 4 != 0 || padding > 2 || (padding > 0 && digits % 4 + padding != 4)) return std::nullopt;
  if (digits % 4 == 1) return std::nullopt;
  // Leftover bits must be zero, as strict decoders require.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return written;
}
}  // namespace

std::optional<std::string> base64Decode(std::string_view text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  auto size = decodeInto(text, out.data());
  if (!size) return std::nullopt;
  out.resize(*size);
  return out;
}

bool base64DecodeInPlace(std::string& text, std::size_t from, std::size_t count) {
  auto size = decodeInto(std::string_view(text).substr(from, count), text.data());
  if (!size) return false;
  text.resize(*size);
  return true;
}

}  // namespace orv
