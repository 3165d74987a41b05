#pragma once
// The front-end files compiled into the executable, and lookups in them.
#include <cstddef>
#include <span>
#include <string_view>

namespace orv {

struct EmbeddedFile {
  std::string_view path;  // relative to the web folder, "/" separated
  std::string_view data;
};

// Written at build time from the web folder.
std::span<const EmbeddedFile> embeddedWebFiles();

enum class TreeEntry { missing, file, folder };

// Only clean relative names are looked up: no empty, "." or ".." element, no leading or trailing "/".
bool isCleanRelativePath(std::string_view name);

TreeEntry lookupWebEntry(std::span<const EmbeddedFile> files, std::string_view name);
const EmbeddedFile* findWebFile(std::span<const EmbeddedFile> files, std::string_view name);

}  // namespace orv
