#pragma once
// Numeric host addresses, read as the system's resolver reads them.
#include <array>
#include <optional>
#include <string>

namespace orv {

// Every numeric form the resolver reads as IPv4 (127.1, 0x7f.0.0.1, 2130706433), as its four bytes.
std::optional<std::array<unsigned char, 4>> numericIPv4(const std::string& text);

// An IPv6 address written without a zone, as its sixteen bytes.
std::optional<std::array<unsigned char, 16>> numericIPv6(const std::string& text);

}  // namespace orv
