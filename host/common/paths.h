#pragma once
// Where the program keeps its own files.
#include <filesystem>

#include "common/error.h"

namespace orv {

// $XDG_CACHE_HOME/Orvanta, else ~/.cache/Orvanta, else the temporary folder's Orvanta.
std::filesystem::path applicationCacheDir();

// Creates a folder and its missing parents with the given permissions. Fails with
// "create folder <dir>: <element> is a file, not a folder" or "create folder <dir>: <reason>".
Result<void> makeFolders(const std::filesystem::path& dir, unsigned mode);

}  // namespace orv
