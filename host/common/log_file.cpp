/*
 * Opens the log through open, so that append mode and close-on-exec hold from the start, and
 * converts times with the reentrant localtime_r.
 */
#include "common/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

std::FILE* openLogFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* out = ::fdopen(fd, "a");
  // fdopen takes over the descriptor only when it succeeds.
  if (!out) ::close(fd);
  return out;
}

void localTime(std::time_t when, std::tm& local) { ::localtime_r(&when, &local); }

}  // namespace orv
