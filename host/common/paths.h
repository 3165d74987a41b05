#pragma once
// Where the program keeps its own files.
#include <filesystem>

namespace orv {

// $XDG_CACHE_HOME/Orvanta, else ~/.cache/Orvanta, else the temporary folder's Orvanta.
std::filesystem::path applicationCacheDir();

// Creates a folder and its missing parents with the given permissions; true when it exists afterwards.
bool makeFolders(const std::filesystem::path& dir, unsigned mode);

}  // namespace orv
