/*
 * Saves a user's file by building the new content in a temporary file and renaming it over the
 * target, and can first copy the old file under a backup name. Both jobs start by following
 * symbolic links, so the temporary file lands in the folder of the real file and the rename stays
 * within one folder. Both flush the file before it gets its final name and the folder afterwards.
 * They share no state, but a backup has to come before the save, because it copies whatever the
 * target holds at that moment.
 */
#include "atomic_save.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "backup_names.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/temporary_file.h"
#include "common/unique_fd.h"
#include "remembered_folders.h"

namespace orv {

namespace {

constexpr int kLinkHopLimit = 40;  // as the kernel's own limit for a path

// Puts the rename on the disk. The target is already replaced by then, so a file system that
// cannot flush a folder does not turn the save into a failure.
void syncFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

Result<void> copyContent(int from, const std::string& fromPath, const TemporaryFile& to) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(from, buf, sizeof buf);
    if (n == 0) return {};
    // A signal that arrives before any byte was read gives EINTR; nothing was consumed, so the
    // read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("read " + fromPath + ": " + systemReason(errno));
    if (auto written = writeAll(to.fd(), std::string_view(buf, static_cast<std::size_t>(n))); !written)
      return fail("write " + to.description() + ": " + written.error().message);
  }
}

// Whether the path names nothing that a backup could keep.
bool nothingToKeep(const std::string& path) {
  struct stat st{};
  // Other errors, such as a denied folder, answer false, so the caller goes on to open the file
  // and reports a failure instead of skipping the backup silently.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return !S_ISREG(st.st_mode);
}

}  // namespace

Result<std::string> resolveSaveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kLinkHopLimit; ++hop) {
    struct stat st{};
    // A name that does not exist ends the walk as well, so a dangling link resolves to the file it
    // points at and a save creates that file.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n < 0) return fail("read link " + current + ": " + systemReason(errno));
    // readlink cuts a long target without an error, so a completely filled buffer may hold only
    // part of the path.
    if (static_cast<std::size_t>(n) == sizeof target) return fail("read link " + current + ": " + systemReason(ENAMETOOLONG));
    std::string next(target, static_cast<std::size_t>(n));
    auto slash = current.rfind('/');
    // A relative target counts from the link's own folder: "/a/b/link" pointing to "../c" becomes
    // "/a/b/../c".
    if (!next.starts_with('/') && slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    current = std::move(next);
  }
  return fail(path + ": " + systemReason(ELOOP));
}

Result<void> atomicSaveUserFile(const std::string& path, std::string_view data) {
  auto target = resolveSaveTarget(path);
  if (!target) return std::unexpected(target.error());
  std::string folder = folderOf(*target);
  if (auto made = makeFolders(folder, 0755); !made) return made;

  mode_t mode = 0666;
  bool exactMode = false;
  struct stat old{};
  if (::stat(target->c_str(), &old) == 0) {
    if (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode) || S_ISFIFO(old.st_mode) || S_ISSOCK(old.st_mode))
      return fail(*target + " is not a regular file");
    if (S_ISREG(old.st_mode)) {
      // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 0100644
      // becomes 0644.
      mode = old.st_mode & 07777;
      exactMode = true;
    }
  }
  removeStaleTemporaryFiles(folder);
  auto tmp = TemporaryFile::create(folder, mode, exactMode);
  if (!tmp) return std::unexpected(tmp.error());
  if (auto written = writeAll(tmp->fd(), data); !written)
    return fail("write " + tmp->description() + ": " + written.error().message);
  // Has to precede the rename; otherwise a crash could leave the target's name on content that
  // never reached the disk.
  if (auto synced = tmp->sync(); !synced) return synced;
  if (auto replaced = tmp->replace(*target); !replaced) return replaced;
  syncFolder(folder);
  return {};
}

Result<std::string> writeBackupCopy(const std::string& path, std::time_t when) {
  auto target = resolveSaveTarget(path);
  if (!target) return std::unexpected(target.error());
  // Not a regular file: the save itself refuses to replace it.
  if (nothingToKeep(*target)) return std::string();
  auto original = openForReading(*target);
  if (!original) return std::unexpected(original.error());
  // The path can come to name something else between the check above and the open, so the opened
  // file's own status is tested again.
  if (!S_ISREG(original->status.st_mode)) return fail(*target + " is not a regular file");
  std::string folder = folderOf(*target);
  auto tmp = TemporaryFile::create(folder, original->status.st_mode & 07777, true);
  if (!tmp) return std::unexpected(tmp.error());
  if (auto copied = copyContent(original->fd.get(), *target, *tmp); !copied) return std::unexpected(copied.error());
  if (auto synced = tmp->sync(); !synced) return std::unexpected(synced.error());
  auto placed = placeBackup(*tmp, backupPathFor(*target, when));
  if (placed) syncFolder(folder);
  return placed;
}

}  // namespace orv
