/*
 * Splits and joins paths as text, and asks the system only whether a folder exists and where the
 * user's home is.
 */
#include "folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orv {

std::size_t lastPathSeparator(const std::string& path) { return path.rfind('/'); }

std::string folderOf(const std::string& filePath) {
  auto slash = filePath.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 is kept, so "/a.xml" gives "/". "/a/b/../c.xml" normalizes to "/a/" and
  // loses the last slash below.
  std::string dir = std::filesystem::path(filePath.substr(0, slash == 0 ? 1 : slash)).lexically_normal().string();
  if (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
  return dir.empty() ? "." : dir;
}

std::string childPath(const std::string& folder, const std::string& name) {
  // An absolute name replaces the folder altogether.
  return (std::filesystem::path(folder) / name).string();
}

bool isFolder(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw{};
  struct passwd* found = nullptr;
  char buf[4096];
  // found stays null when the user has no entry. pw_dir points into buf, so it must leave as a
  // copy.
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

}  // namespace orv
