#include "nsvc/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/files.h"
#include "common/unique_fd.h"

namespace orv {

Result<void> writePrivateFile(const std::string& path, std::string_view bytes) {
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return fail("open " + path + ": " + systemReason(errno));
  if (auto written = writeAll(file.get(), bytes); !written) {
    file.reset();
    ::unlink(path.c_str());
    return fail("write " + path + ": " + written.error().message);
  }
  // Closing is checked: it may report a failed write.
  if (::close(file.release()) != 0) {
    int err = errno;
    ::unlink(path.c_str());
    return fail("close " + path + ": " + systemReason(err));
  }
  return {};
}

}  // namespace orv
