/*
 * Writes a new file whole, or removes it again when a step fails.
 */
#include "nsvc/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/files.h"
#include "common/unique_fd.h"

namespace orv {

Result<void> writePrivateFile(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return fail("open " + path + ": " + systemReason(errno));
  auto written = writeAll(fd.get(), bytes);
  if (!written) written = fail("write " + path + ": " + written.error().message);
  // Closing can report a delayed write error, so it counts as a failure unless an earlier error is
  // already held.
  if (fd.close() != 0 && written) written = fail("close " + path + ": " + systemReason(errno));
  if (!written) ::unlink(path.c_str());
  return written;
}

}  // namespace orv
