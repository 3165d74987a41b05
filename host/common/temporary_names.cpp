/*
 * Writes the maker's pid into a file name and reads it back.
 */
#include "common/temporary_names.h"

#include <charconv>
#include <cstdint>
#include <random>

namespace orv {

namespace {
constexpr std::string_view kPrefix = ".orv-save-";
constexpr std::string_view kSuffix = ".tmp";
}  // namespace

std::string randomTemporaryName(long pid) {
  // Each thread seeds its own generator on first use, so no lock is needed.
  static thread_local std::mt19937_64 random([] {
    std::random_device seed;
    return static_cast<std::uint64_t>(seed()) << 32 | seed();
  }());
  return std::string(kPrefix) + std::to_string(pid) + "-" + std::to_string(random()) + std::string(kSuffix);
}

long pidOfTemporaryName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  name.remove_prefix(kPrefix.size());
  long pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // The suffix still follows the digits, so *end lies inside the name; ".orv-save-41-7.tmp" gives
  // 41.
  if (ec != std::errc() || end == name.data() || *end != '-') return 0;
  return pid;
}

}  // namespace orv
