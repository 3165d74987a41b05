#include "remembered_folders.h"

#include <mutex>

#include "folders.h"

namespace orv {

namespace {

std::mutex openMutex;
std::string openFolder;  // guarded by openMutex
std::mutex saveMutex;
std::string saveFolder;  // guarded by saveMutex

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

void remember(std::mutex& mutex, std::string& folder, const std::string& filePath) {
  std::string dir = folderOf(filePath);
  if (dir == "." || isBlank(dir)) return;
  std::lock_guard lock(mutex);
  folder = dir;
}

}  // namespace

std::string defaultOpenDirectory() {
  std::lock_guard lock(openMutex);
  if (!isBlank(openFolder) && isFolder(openFolder)) return openFolder;
  std::string home = homeFolder();
  if (home.empty()) return {};
  std::string downloads = childPath(home, "Downloads");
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
