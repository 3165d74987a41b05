/*
 * Turns numeric address text into bytes in network order with the system's own parsers, without
 * any name lookup; text the parser rejects gives nullopt.
 */
#include "common/ip_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace orv {

std::optional<std::array<unsigned char, 4>> numericIPv4(const std::string& text) {
  in_addr v4;
  // inet_aton fills in missing parts, so "127.1" becomes the bytes 127, 0, 0, 1.
  if (!inet_aton(text.c_str(), &v4)) return std::nullopt;
  std::array<unsigned char, 4> bytes;
  std::memcpy(bytes.data(), &v4.s_addr, bytes.size());
  return bytes;
}

std::optional<std::array<unsigned char, 16>> numericIPv6(const std::string& text) {
  in6_addr v6;
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
  std::array<unsigned char, 16> bytes;
  std::memcpy(bytes.data(), v6.s6_addr, bytes.size());
  return bytes;
}

}  // namespace orv
