#pragma once
// Reading and writing whole files, with messages that name the path and the system's reason.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/unique_fd.h"

namespace orv {

// The system's reason for errno, starting in lower case: "no such file or directory".
std::string systemReason(int err);

// Writes all of `data`, going on after short writes and interruptions. Fails with the reason alone.
Result<void> writeAll(int fd, std::string_view data);

struct OpenedFile {
  UniqueFd fd;
  struct stat status{};
};

// Opens for reading without ever blocking in open (a FIFO with no writer, a device), and reports
// what the path is. Fails with "open <path>: <reason>".
Result<OpenedFile> openForReading(const std::string& path);

// Reads from the current position until the end, or until more than `limit` bytes were read: then
// the result holds limit + 1 bytes and the rest stays unread. Fails with "read <path>: <reason>".
Result<std::string> readAtMost(int fd, const std::string& path, std::uintmax_t limit);

// A regular file whole: "open <path>: <reason>", "<path> is not a regular file",
// "<path> is larger than <limit> bytes", "read <path>: <reason>".
Result<std::string> readWholeFile(const std::string& path, std::uintmax_t limit);

}  // namespace orv
