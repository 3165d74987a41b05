/*
 * Keeps a new file out of sight and publishes it in one system call: replace() renames it over the
 * target, linkNew() links it only where the name is free. An empty name_ means that the destructor
 * has nothing to unlink, because the file never had a name or has already been published. Neither
 * publishing method flushes, so content that must survive a crash needs sync() first.
 */
#include "common/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/files.h"
#include "common/temporary_names.h"

namespace orv {

Result<TemporaryFile> TemporaryFile::create(const std::string& folder, mode_t mode, bool exactMode) {
  const std::string words = "create temporary file in " + folder;
  UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777));
  std::string name;
  // Some file systems refuse unnamed files; a named one is the fallback.
  if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
      name = folder + "/" + randomTemporaryName(::getpid());
      fd.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777));
      // Only a taken name is worth another random one; any other error ends the loop with errno
      // kept for the message below.
      if (!fd && errno != EEXIST) break;
    }
  }
  if (!fd) return fail(words + ": " + systemReason(errno));
  // From here the destructor removes a named file, so a failing fchmod leaves nothing behind.
  TemporaryFile tmp(folder, std::move(fd), std::move(name));
  if (exactMode && ::fchmod(tmp.fd(), mode) != 0) return fail(words + ": chmod: " + systemReason(errno));
  return tmp;
}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) ::unlink(name_.c_str());
}

Result<void> TemporaryFile::sync() {
  if (::fsync(fd()) != 0) return fail("sync " + description() + ": " + systemReason(errno));
  return {};
}

// Needed by replace(), since linkat() cannot overwrite an existing target and rename() needs a
// source name. The descriptor's /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW makes the new
// name point to the file itself.
Result<void> TemporaryFile::nameIt() {
  std::string procPath = "/proc/self/fd/" + std::to_string(fd());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + "/" + randomTemporaryName(::getpid());
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = std::move(name);
      return {};
    }
    if (errno != EEXIST) return fail("name " + description() + ": " + systemReason(errno));
  }
  return fail("name " + description() + ": " + systemReason(EEXIST));
}

Result<void> TemporaryFile::replace(const std::string& path) {
  if (name_.empty()) {
    if (auto named = nameIt(); !named) return named;
  }
  if (::rename(name_.c_str(), path.c_str()) != 0) return fail("atomic replacement failed: " + systemReason(errno));
  // The temporary name is gone after the rename; clearing it keeps the destructor from unlinking
  // it.
  name_.clear();
  return {};
}

Result<bool> TemporaryFile::linkNew(const std::string& path) {
  int linked = name_.empty()
                   ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd())).c_str(), AT_FDCWD, path.c_str(),
                              AT_SYMLINK_FOLLOW)
                   : ::link(name_.c_str(), path.c_str());
  if (linked != 0) {
    if (errno == EEXIST) return false;
    return fail("create " + path + ": " + systemReason(errno));
  }
  if (!name_.empty()) ::unlink(name_.c_str());
  name_.clear();
  return true;
}

void removeStaleTemporaryFiles(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  while (dirent* entry = ::readdir(dir.get())) {
    pid_t pid = static_cast<pid_t>(pidOfTemporaryName(entry->d_name));
    // 0 marks a name of another kind, and kill() would take 0 or a negative number as a process
    // group.
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only tests for existence. EPERM means a running process of another user, so ESRCH
    // alone counts as gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
  }
}

}  // namespace orv
