/*
 * Chooses the cache folder from the environment and creates chains of folders level by level.
 * applicationCacheDir only computes a path; creating it is left to makeFolders.
 */
#include "common/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "common/constants.h"
#include "common/files.h"

namespace orv {

namespace {
std::filesystem::path absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  // A relative value counts as unset, since it would name a different folder for each working
  // directory.
  return p.is_absolute() ? p : std::filesystem::path{};
}
}  // namespace

std::filesystem::path applicationCacheDir() {
  if (auto xdg = absoluteEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / kCacheFolderName;
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home / ".cache" / kCacheFolderName;
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path("/tmp") : tmp) / kCacheFolderName;
}

Result<void> makeFolders(const std::filesystem::path& dir, unsigned mode) {
  const std::string words = "create folder " + dir.string();
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    // For /a/b/c this tries /, /a, /a/b and /a/b/c. Existing levels give EEXIST and are passed
    // over with their permissions unchanged, so another process creating the same chain does no
    // harm.
    if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) == 0) continue;
    // Saved at once because stat may overwrite errno.
    int err = errno;
    struct stat st{};
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return fail(words + ": " + partial.string() + " is a file, not a folder");
    if (err != EEXIST) return fail(words + ": " + systemReason(err));
  }
  return {};
}

}  // namespace orv
