#pragma once
// Replacing a user's file so that it is always either the old file or the complete new one.
#include <ctime>
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv {

// The file a save to `path` writes: the final target when `path` is a symbolic link, so the
// link stays and its target gets the content.
Result<std::string> resolveSaveTarget(const std::string& path);

// Writes the content to a temporary file in the target's folder (made when missing), flushes it
// to the disk and renames it onto the target, then flushes the folder. On any failure the target
// is untouched and no temporary file stays. An existing target keeps its permission bits (the
// temporary file is created with them); a new file gets the usual ones. Only a regular file is
// replaced; a symbolic link's target is written.
Result<void> atomicSaveUserFile(const std::string& path, std::string_view data);

// "<path without extension>_backup_<yyyymmdd-hhmmss><extension as written>", local time.
std::string backupPathFor(const std::string& path, std::time_t when);

// Copies the regular file at `path` (a link's target) beside it under its backup name, with the
// original's permission bits. A taken name is never replaced: "-2", "-3", … go before the
// extension. Returns the backup's path; empty when there is nothing to keep (no file there, or
// one that is not a regular file, which the save itself refuses to replace). Fails when the old
// file cannot be read or the copy cannot be written.
Result<std::string> writeBackupCopy(const std::string& path, std::time_t when);

}  // namespace orv
