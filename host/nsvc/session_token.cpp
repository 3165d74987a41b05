/*
 * Fills a token's bytes from the kernel's random source, repeating until all are there.
 */
#include <sys/random.h>

#include <cerrno>

#include "common/files.h"
#include "nsvc/sessions.h"

namespace orv {

Result<std::string> newNSVCToken() {
  unsigned char bytes[18];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    // Only a negative result sets errno, so a count of zero is reported as EIO.
    if (n <= 0) return fail("getrandom: " + systemReason(n < 0 ? errno : EIO));
    got += static_cast<std::size_t>(n);
  }
  return hexToken(bytes);
}

}  // namespace orv
