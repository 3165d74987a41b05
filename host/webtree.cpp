/*
 * Finds names in a list of embedded files by scanning it from the start; folders have no entry of
 * their own and show only as prefixes of file paths.
 */
#include "webtree.h"

namespace orv {

bool isCleanRelativePath(std::string_view name) {
  if (name.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

const EmbeddedFile* findWebFile(std::span<const EmbeddedFile> files, std::string_view name) {
  for (const auto& f : files)
    if (f.path == name) return &f;
  return nullptr;
}

TreeEntry lookupWebEntry(std::span<const EmbeddedFile> files, std::string_view name) {
  if (!isCleanRelativePath(name)) return TreeEntry::missing;
  for (const auto& f : files) {
    if (f.path == name) return TreeEntry::file;
    // For "js", "js/app.js" matches but "json.txt" does not, as a slash must follow the name. The
    // size test keeps that index in range.
    if (f.path.size() > name.size() && f.path.starts_with(name) && f.path[name.size()] == '/') return TreeEntry::folder;
  }
  return TreeEntry::missing;
}

}  // namespace orv
