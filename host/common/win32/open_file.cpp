#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "common/files.h"
#include "common/win32/wide_text.h"

namespace orv {

Result<OpenedFile> openForReading(const std::string& path) {
  // Binary: the bytes as they are; not inherited by the programs the host starts.
  OpenedFile file{UniqueFd(::_wopen(toWide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT))};
  if (!file.fd) return fail("open " + path + ": " + systemReason(errno));
  if (::fstat(file.fd.get(), &file.status) != 0) return fail("open " + path + ": " + systemReason(errno));
  return file;
}

}  // namespace orv
