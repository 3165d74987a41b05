#include "remembered_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace orv {

namespace {

std::mutex openMutex;
std::string openFolder;  // guarded by openMutex
std::mutex saveMutex;
std::string saveFolder;  // guarded by saveMutex

bool isFolder(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw{};
  struct passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

void remember(std::mutex& mutex, std::string& folder, const std::string& filePath) {
  std::string dir = folderOf(filePath);
  if (dir == "." || isBlank(dir)) return;
  std::lock_guard lock(mutex);
  folder = dir;
}

}  // namespace

std::string folderOf(const std::string& filePath) {
  auto slash = filePath.rfind('/');
  if (slash == std::string::npos) return ".";
  std::string dir = std::filesystem::path(filePath.substr(0, slash == 0 ? 1 : slash)).lexically_normal().string();
  if (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
  return dir.empty() ? "." : dir;
}

std::string defaultOpenDirectory() {
  std::lock_guard lock(openMutex);
  if (!isBlank(openFolder) && isFolder(openFolder)) return openFolder;
  std::string home = homeFolder();
  if (home.empty()) return {};
  std::string downloads = (std::filesystem::path(home) / "Downloads").string();
  return isFolder(downloads) ? downloads : home;
}

std::string defaultSaveDirectory() {
  std::lock_guard lock(saveMutex);
  if (!isBlank(saveFolder) && isFolder(saveFolder)) return saveFolder;
  // The open lock is taken while the save lock is held; nothing takes them the other way round.
  std::string open = defaultOpenDirectory();
  return !isBlank(open) && isFolder(open) ? open : std::string();
}

void rememberOpenDirectory(const std::string& filePath) { remember(openMutex, openFolder, filePath); }

void rememberSaveDirectory(const std::string& filePath) { remember(saveMutex, saveFolder, filePath); }

}  // namespace orv
