#include "nsvc/private_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "common/files.h"
#include "common/unique_fd.h"
#include "common/win32/wide_text.h"

namespace orv {

// The folder under LOCALAPPDATA is the user's own: Windows gives the file no other permissions.
Result<void> writePrivateFile(const std::string& path, std::string_view bytes) {
  std::wstring wide = toWide(path);
  UniqueFd fd(::_wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
  if (!fd) return fail("open " + path + ": " + systemReason(errno));
  auto written = writeAll(fd.get(), bytes);
  if (!written) written = fail("write " + path + ": " + written.error().message);
  if (fd.close() != 0 && written) written = fail("close " + path + ": " + systemReason(errno));
  if (!written) ::DeleteFileW(wide.c_str());
  return written;
}

}  // namespace orv
