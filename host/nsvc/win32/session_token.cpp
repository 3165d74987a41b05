/*
 * Draws 18 bytes from the system's preferred random generator and passes them to hexToken; a
 * negative status returns an error instead.
 */
#include <windows.h>
#include <bcrypt.h>

#include "nsvc/sessions.h"

namespace orv {

Result<std::string> newNSVCToken() {
  unsigned char bytes[18];
  NTSTATUS status = ::BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) return fail("BCryptGenRandom: status " + std::to_string(static_cast<unsigned long>(status)));
  return hexToken(bytes);
}

}  // namespace orv
