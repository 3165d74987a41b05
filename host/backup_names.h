#pragma once
// Where a backup copy goes: beside the file, under a name that no earlier backup took.
#include <string>

#include "common/error.h"
#include "common/temporary_file.h"

namespace orv {

// "<name>_backup_<stamp><ext>", then "<name>_backup_<stamp>-2<ext>" and on.
std::string numberedBackupPath(const std::string& first, int number);

// Puts the complete copy under the first free name of `first`'s numbered series; never replaces a
// file. Returns the name taken.
Result<std::string> placeBackup(TemporaryFile& copy, const std::string& first);

}  // namespace orv
