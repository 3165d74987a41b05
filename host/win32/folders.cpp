/*
 * Splits, joins and tests paths held as narrow strings, going through wide text for the filesystem
 * library and the Windows calls and back for the results.
 */
#include "folders.h"

#include <windows.h>

#include <filesystem>

#include "common/win32/wide_text.h"

namespace orv {

std::size_t lastPathSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string folderOf(const std::string& filePath) {
  auto sep = lastPathSeparator(filePath);
  if (sep == std::string::npos) return ".";
  // "C:\list.chl" keeps its root's separator: "C:" alone names the drive's working folder.
  std::string head = filePath.substr(0, sep == 0 || (sep == 2 && filePath[1] == ':') ? sep + 1 : sep);
  std::wstring dir = std::filesystem::path(toWide(head)).lexically_normal().make_preferred().wstring();
  // Normalising "a/b/.." gives "a\" with a trailing separator, which is dropped here; "C:\" and a
  // lone "\" are roots and keep theirs.
  if (dir.size() > 1 && dir.ends_with(L'\\') && !dir.ends_with(L":\\")) dir.pop_back();
  return dir.empty() ? "." : fromWide(dir);
}

std::string childPath(const std::string& folder, const std::string& name) {
  return fromWide((std::filesystem::path(toWide(folder)) / toWide(name)).wstring());
}

bool isFolder(const std::string& path) {
  if (path.empty()) return false;
  DWORD attributes = ::GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string homeFolder() {
  wchar_t buf[MAX_PATH];
  DWORD n = ::GetEnvironmentVariableW(L"USERPROFILE", buf, MAX_PATH);
  // An unset variable gives 0, and a value too long for the buffer gives the size needed, so both
  // end as an empty string.
  return n > 0 && n < MAX_PATH ? fromWide(std::wstring_view(buf, n)) : std::string();
}

}  // namespace orv
