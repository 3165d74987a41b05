#pragma once
// Replacing a user's file so that it is always either the old file or the complete new one.
#include <ctime>
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv {

// Writes a new ".orv-save-<random>.tmp" in the target's folder (made when missing), flushes it
// to the disk and renames it onto the target, then flushes the folder. On any failure the
// temporary file is removed and the target is untouched. An existing target's permissions are
// kept; a new file gets the usual ones.
Result<void> atomicSaveUserFile(const std::string& path, std::string_view data);

// "<path without extension>_backup_<yyyymmdd-hhmmss><extension as written>", local time.
std::string backupPathFor(const std::string& path, std::time_t when);

// Copies the file at `path` to its backup name (0644, replacing an older copy of that name).
// Returns the backup's path, or empty when the file could not be read or the copy not written.
std::string writeBackupCopy(const std::string& path, std::time_t when);

}  // namespace orv
