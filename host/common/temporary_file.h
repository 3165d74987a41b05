#pragma once
// A new file that nobody sees until it is complete: unnamed (O_TMPFILE) where the file system
// allows it, else ".orv-save-<pid>-<random>.tmp", which a later save in that folder removes once
// the process that made it is gone. A killed save leaves nothing behind for long.
#include <sys/types.h>

#include <string>
#include <utility>

#include "common/error.h"
#include "common/unique_fd.h"

namespace orv {

class TemporaryFile {
 public:
  // Created with `mode` (under the umask, then set exactly when `exactMode`).
  static Result<TemporaryFile> create(const std::string& folder, mode_t mode, bool exactMode);
  TemporaryFile(TemporaryFile&& other) noexcept
      : folder_(std::move(other.folder_)), fd_(std::move(other.fd_)), name_(std::exchange(other.name_, {})) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  int fd() const { return fd_.get(); }
  // "temporary file in <folder>", for messages.
  std::string description() const { return "temporary file in " + folder_; }

  // Flushes the content to the disk.
  Result<void> sync();
  // Puts the complete file at `path`, replacing what is there in one step.
  Result<void> replace(const std::string& path);
  // Puts the complete file at `path` unless that name is taken: false then, and nothing changed.
  Result<bool> linkNew(const std::string& path);

 private:
  TemporaryFile(std::string folder, UniqueFd fd, std::string name)
      : folder_(std::move(folder)), fd_(std::move(fd)), name_(std::move(name)) {}
  // Gives an unnamed file a temporary name in its folder.
  Result<void> nameIt();

  std::string folder_;
  UniqueFd fd_;
  std::string name_;  // empty while unnamed
};

// Removes ".orv-save-<pid>-<n>.tmp" files in `folder` whose process no longer runs.
void removeStaleTemporaryFiles(const std::string& folder);

}  // namespace orv
