#pragma once
// Paths as the platform writes them: its separators, its home folder, its folders.
#include <string>

namespace orv {

// The position of the last folder separator in a path ("/"; on Windows "\" too), or npos.
std::size_t lastPathSeparator(const std::string& path);

// The path's last element: everything after the last separator.
inline std::string baseNameOf(const std::string& path) {
  auto sep = lastPathSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The folder part of a path, cleaned: everything before the last separator; "." when there is none.
std::string folderOf(const std::string& filePath);

// The path of `name` inside `folder`.
std::string childPath(const std::string& folder, const std::string& name);

// Whether the path names an existing folder.
bool isFolder(const std::string& path);

// The user's home folder; empty when it cannot be told.
std::string homeFolder();

}  // namespace orv
