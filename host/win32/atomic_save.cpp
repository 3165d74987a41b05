// Saving on Windows: the content goes to a temporary file beside the target, is flushed, and
// MoveFileExW (replace existing, write through) puts it in place in one step.
#include "atomic_save.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "backup_names.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/temporary_file.h"
#include "common/win32/wide_text.h"
#include "folders.h"

namespace orv {

namespace {

// The file's attributes, or INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD attributesOf(const std::string& path) { return ::GetFileAttributesW(toWide(path).c_str()); }

bool readOnly(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY); }

// A device name ("CON", "\\.\…") or a folder is nothing a save may replace or a backup keep.
bool regularFile(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY); }

Result<void> copyContent(int from, const std::string& fromPath, const TemporaryFile& to) {
  char buf[1 << 16];
  for (;;) {
    int n = ::_read(from, buf, sizeof buf);
    if (n == 0) return {};
    if (n < 0) return fail("read " + fromPath + ": " + systemReason(errno));
    if (auto written = writeAll(to.fd(), std::string_view(buf, static_cast<std::size_t>(n))); !written)
      return fail("write " + to.description() + ": " + written.error().message);
  }
}

}  // namespace

// MoveFileExW replaces a symbolic link itself; Windows users meet them rarely, and the file saved
// is the path chosen.
Result<std::string> resolveSaveTarget(const std::string& path) { return path; }

Result<void> atomicSaveUserFile(const std::string& path, std::string_view data) {
  std::string folder = folderOf(path);
  if (auto made = makeFolders(toWide(folder), 0755); !made) return made;
  DWORD old = attributesOf(path);
  if (old != INVALID_FILE_ATTRIBUTES && !regularFile(old)) return fail(path + " is not a regular file");
  removeStaleTemporaryFiles(folder);
  auto tmp = TemporaryFile::create(folder, readOnly(old) ? 0444 : 0666, readOnly(old));
  if (!tmp) return std::unexpected(tmp.error());
  if (auto written = writeAll(tmp->fd(), data); !written)
    return fail("write " + tmp->description() + ": " + written.error().message);
  if (auto synced = tmp->sync(); !synced) return synced;
  return tmp->replace(path);
}

Result<std::string> writeBackupCopy(const std::string& path, std::time_t when) {
  DWORD attributes = attributesOf(path);
  // Not a regular file: the save itself refuses to replace it.
  if (!regularFile(attributes)) return std::string();
  auto original = openForReading(path);
  if (!original) return std::unexpected(original.error());
  auto tmp = TemporaryFile::create(folderOf(path), readOnly(attributes) ? 0444 : 0666, readOnly(attributes));
  if (!tmp) return std::unexpected(tmp.error());
  if (auto copied = copyContent(original->fd.get(), path, *tmp); !copied) return std::unexpected(copied.error());
  if (auto synced = tmp->sync(); !synced) return std::unexpected(synced.error());
  return placeBackup(*tmp, backupPathFor(path, when));
}

}  // namespace orv
