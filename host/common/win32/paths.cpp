/*
 * Finds the per-user cache folder, falling back to the temporary folder, and creates folders one
 * level at a time.
 */
#include "common/paths.h"

#include <windows.h>

#include <system_error>

#include "common/constants.h"
#include "common/win32/wide_text.h"

namespace orv {

std::filesystem::path applicationCacheDir() {
  wchar_t buf[MAX_PATH];
  DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buf, MAX_PATH);
  // 0 means unset or empty; MAX_PATH or more means the value did not fit and `buf` does not hold
  // it.
  if (n > 0 && n < MAX_PATH) {
    std::filesystem::path local(std::wstring_view(buf, n));
    if (local.is_absolute()) return local / toWide(kCacheFolderName);
  }
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / toWide(kCacheFolderName);
}

// Windows keeps no permission bits on folders: `mode` has nothing to set.
Result<void> makeFolders(const std::filesystem::path& dir, unsigned) {
  const std::string words = "create folder " + fromWide(dir.wstring());
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (!partial.has_relative_path()) continue;  // "C:\" is there
    if (::CreateDirectoryW(partial.c_str(), nullptr)) continue;
    DWORD err = ::GetLastError();
    // An existing name is the normal case for the upper levels, and also covers another process
    // creating the folder meanwhile.
    if (err != ERROR_ALREADY_EXISTS) return fail(words + ": " + windowsReason(err));
    // The name may belong to a file; attributes that cannot be read do not count as one.
    DWORD attributes = ::GetFileAttributesW(partial.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return fail(words + ": " + fromWide(partial.wstring()) + " is a file, not a folder");
  }
  return {};
}

}  // namespace orv
