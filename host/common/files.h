#pragma once
// Reading user files whole, with messages that name the path and the system's reason.
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv {

// The system's reason for errno, starting in lower case: "no such file or directory".
std::string systemReason(int err);

// "open <path>: <reason>" or "read <path>: <reason>" on failure.
Result<std::string> readWholeFile(const std::string& path);

// Writes every byte, going on after short writes and interruptions; the failure is the
// system's reason.
Result<void> writeAll(int fd, std::string_view bytes);

}  // namespace orv
