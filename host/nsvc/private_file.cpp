#include "nsvc/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/files.h"

namespace orv {

Result<void> writePrivateFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open " + path + ": " + systemReason(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(path.c_str());
      return fail("write " + path + ": " + systemReason(err));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(path.c_str());
    return fail("close " + path + ": " + systemReason(err));
  }
  return {};
}

}  // namespace orv
