#include "common/ip_address.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace orv {

// inet_addr reads the same loose forms as the resolver; its one failure value is the broadcast
// address, which is no loopback or private address either.
std::optional<std::array<unsigned char, 4>> numericIPv4(const std::string& text) {
  unsigned long address = ::inet_addr(text.c_str());
  if (address == INADDR_NONE) return std::nullopt;
  std::array<unsigned char, 4> bytes;
  std::memcpy(bytes.data(), &address, bytes.size());
  return bytes;
}

std::optional<std::array<unsigned char, 16>> numericIPv6(const std::string& text) {
  in6_addr v6;
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
  std::array<unsigned char, 16> bytes;
  std::memcpy(bytes.data(), v6.s6_addr, bytes.size());
  return bytes;
}

}  // namespace orv
