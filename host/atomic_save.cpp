#include "atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>

#include "common/files.h"
#include "common/paths.h"
#include "remembered_folders.h"

namespace orv {

namespace {

struct TemporaryFile {
  int fd = -1;
  std::string path;
};

Result<TemporaryFile> createTemporaryFile(const std::string& folder) {
  std::random_device seed;
  std::mt19937_64 random(static_cast<std::uint64_t>(seed()) << 32 | seed());
  // A name that is taken is never reused: O_EXCL makes the file new or fails.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = folder + "/.orv-save-" + std::to_string(random()) + ".tmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TemporaryFile{fd, path};
    if (errno != EEXIST) return fail("create temporary file in " + folder + ": " + systemReason(errno));
  }
  return fail("create temporary file in " + folder + ": " + systemReason(EEXIST));
}

Result<void> writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemReason(errno));
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Writes, flushes and closes the temporary file; the file is closed whatever happens.
Result<void> fillTemporaryFile(TemporaryFile& tmp, std::string_view data, std::optional<mode_t> mode) {
  Result<void> done;
  if (mode && ::fchmod(tmp.fd, *mode) != 0) done = fail("chmod " + tmp.path + ": " + systemReason(errno));
  if (done) {
    if (auto written = writeAll(tmp.fd, data); !written) done = fail("write " + tmp.path + ": " + written.error().message);
  }
  if (done && ::fsync(tmp.fd) != 0) done = fail("sync " + tmp.path + ": " + systemReason(errno));
  int closed = ::close(tmp.fd);
  tmp.fd = -1;
  if (done && closed != 0) done = fail("close " + tmp.path + ": " + systemReason(errno));
  return done;
}

// Puts the rename on the disk. The target is already replaced by then, so a file system that
// cannot flush a folder does not turn the save into a failure.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The save itself; `mode` overrides the permissions the new file gets.
Result<void> replaceFile(const std::string& path, std::string_view data, std::optional<mode_t> mode) {
  std::string folder = folderOf(path);
  if (!makeFolders(folder, 0755)) return fail("create folder " + folder + ": " + systemReason(errno));
  if (!mode) {
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  }
  auto tmp = createTemporaryFile(folder);
  if (!tmp) return std::unexpected(tmp.error());
  if (auto filled = fillTemporaryFile(*tmp, data, mode); !filled) {
    ::unlink(tmp->path.c_str());
    return filled;
  }
  if (::rename(tmp->path.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp->path.c_str());
    return fail("atomic replacement failed: " + systemReason(err));
  }
  syncFolder(folder);
  return {};
}

}  // namespace

Result<void> atomicSaveUserFile(const std::string& path, std::string_view data) {
  return replaceFile(path, data, std::nullopt);
}

std::string backupPathFor(const std::string& path, std::time_t when) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path.substr(0, dot) + "_backup_" + stamp + path.substr(dot);
}

std::string writeBackupCopy(const std::string& path, std::time_t when) {
  auto old = readWholeFile(path);
  if (!old) return {};
  std::string backup = backupPathFor(path, when);
  return replaceFile(backup, *old, 0644) ? backup : std::string();
}

}  // namespace orv
