// Windows has no unnamed files: the temporary file always has its ".orv-save-…" name, and it is put
// in place by MoveFileExW once it is closed.
#include "common/temporary_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "common/files.h"
#include "common/temporary_names.h"
#include "common/win32/wide_text.h"

namespace orv {

namespace {

// Whether the process still runs; a process we may not look at counts as running.
bool processRuns(DWORD pid) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

}  // namespace

Result<TemporaryFile> TemporaryFile::create(const std::string& folder, mode_t mode, bool exactMode) {
  const std::string words = "create temporary file in " + folder;
  // Windows keeps only the read-only bit of the permissions: a copy of a read-only file stays one.
  int permissions = _S_IREAD | (exactMode && !(mode & 0200) ? 0 : _S_IWRITE);
  UniqueFd fd;
  std::string name;
  for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
    name = folder + "\\" + randomTemporaryName(static_cast<long>(::GetCurrentProcessId()));
    fd.reset(::_wopen(toWide(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, permissions));
    if (!fd && errno != EEXIST) break;
  }
  if (!fd) return fail(words + ": " + systemReason(errno));
  return TemporaryFile(folder, std::move(fd), std::move(name));
}

TemporaryFile::~TemporaryFile() {
  fd_.reset();
  if (!name_.empty()) {
    std::wstring wide = toWide(name_);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(wide.c_str());
  }
}

Result<void> TemporaryFile::sync() {
  if (::_commit(fd()) != 0) return fail("sync " + description() + ": " + systemReason(errno));
  return {};
}

Result<void> TemporaryFile::replace(const std::string& path) {
  // A file still open without shared deletion cannot be moved.
  if (fd_ && fd_.close() != 0) return fail("close " + description() + ": " + systemReason(errno));
  if (!::MoveFileExW(toWide(name_).c_str(), toWide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail("atomic replacement failed: " + windowsReason(::GetLastError()));
  name_.clear();
  return {};
}

Result<bool> TemporaryFile::linkNew(const std::string& path) {
  if (fd_ && fd_.close() != 0) return fail("close " + description() + ": " + systemReason(errno));
  // Without MOVEFILE_REPLACE_EXISTING a taken name is left alone.
  if (!::MoveFileExW(toWide(name_).c_str(), toWide(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
    DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return false;
    return fail("create " + path + ": " + windowsReason(err));
  }
  name_.clear();
  return true;
}

void removeStaleTemporaryFiles(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(toWide(folder), ec)) {
    long pid = pidOfTemporaryName(fromWide(entry.path().filename().wstring()));
    if (pid <= 0 || static_cast<DWORD>(pid) == ::GetCurrentProcessId() || processRuns(static_cast<DWORD>(pid))) continue;
    ::DeleteFileW(entry.path().c_str());
  }
}

}  // namespace orv
