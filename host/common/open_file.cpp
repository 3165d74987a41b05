/*
 * Opens a path and takes its status from the descriptor, so the status describes the file actually
 * opened even if the path is replaced meanwhile.
 */
#include <fcntl.h>

#include <cerrno>

#include "common/files.h"

namespace orv {

Result<OpenedFile> openForReading(const std::string& path) {
  // O_NOCTTY keeps a terminal device from becoming this process's controlling terminal.
  OpenedFile file{UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))};
  if (!file.fd) return fail("open " + path + ": " + systemReason(errno));
  if (::fstat(file.fd.get(), &file.status) != 0) return fail("open " + path + ": " + systemReason(errno));
  return file;
}

}  // namespace orv
