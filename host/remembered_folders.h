#pragma once
// Where the open and save dialogs start: the folders of the last file opened and saved.
// Each folder has a lock of its own; when both are needed the save lock is taken first.
#include <string>

#include "folders.h"

namespace orv {

// The remembered open folder when it still exists, else ~/Downloads when it exists, else the
// home folder; empty when there is no home folder.
std::string defaultOpenDirectory();

// The remembered save folder when it still exists, else defaultOpenDirectory when that exists;
// else empty.
std::string defaultSaveDirectory();

// Remember the folder of a file just opened or saved; a path without a folder changes nothing.
void rememberOpenDirectory(const std::string& filePath);
void rememberSaveDirectory(const std::string& filePath);

}  // namespace orv
