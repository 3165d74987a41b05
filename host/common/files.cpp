/*
 * Moves bytes between descriptors and strings with plain read and write calls, repeating those
 * that a signal interrupts. readWholeFile joins openForReading and readAtMost: the status taken
 * from the open descriptor decides whether it is a regular file, and one byte read past the limit
 * shows that it is too large.
 */
#include "common/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace orv {

std::string systemReason(int err) {
  std::string reason = std::strerror(err);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

Result<void> writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(systemReason(errno));
    // A zero count for a non-empty write makes no progress and would repeat forever, so it counts
    // as an I/O error.
    if (n == 0) return fail(systemReason(EIO));
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<std::string> readAtMost(int fd, const std::string& path, std::uintmax_t limit) {
  std::string bytes;
  struct stat st{};
  // The size is only a hint for the reservation; the loop below reads on to the real end.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), limit + 1)));
  char buf[1 << 16];
  while (bytes.size() <= limit) {
    // Asks for at most one byte past the limit: with a limit of 10 and 8 bytes held it wants 3,
    // and the 11th byte ends the loop.
    std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buf, limit + 1 - bytes.size()));
    ssize_t n = ::read(fd, buf, want);
    if (n > 0) bytes.append(buf, static_cast<std::size_t>(n));
    else if (n == 0) break;
    else if (errno != EINTR) return fail("read " + path + ": " + systemReason(errno));
  }
  return bytes;
}

Result<std::string> readWholeFile(const std::string& path, std::uintmax_t limit) {
  auto file = openForReading(path);
  if (!file) return std::unexpected(file.error());
  if (!S_ISREG(file->status.st_mode)) return fail(path + " is not a regular file");
  auto bytes = readAtMost(file->fd.get(), path, limit);
  if (bytes && bytes->size() > limit) return fail(path + " is larger than " + std::to_string(limit) + " bytes");
  return bytes;
}

}  // namespace orv
