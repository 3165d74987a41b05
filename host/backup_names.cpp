/*
 * Builds the dated name of a backup and claims the first free name in its numbered series. Each
 * candidate is tried by linking the finished copy to it, so testing a name and taking it are one
 * step.
 */
#include "backup_names.h"

#include <ctime>

#include "atomic_save.h"
#include "common/log_file.h"
#include "folders.h"

namespace orv {

namespace {
constexpr int kBackupNameLimit = 1000;
}  // namespace

std::string numberedBackupPath(const std::string& first, int number) {
  if (number == 1) return first;
  auto slash = lastPathSeparator(first);
  auto dot = first.rfind('.');
  // A dot in a folder's name starts no extension, so the number goes to the end:
  // "/d.x/list_backup_S" with 2 gives "/d.x/list_backup_S-2".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot < first.rfind("_backup_"))
    dot = first.size();
  return first.substr(0, dot) + "-" + std::to_string(number) + first.substr(dot);
}

std::string backupPathFor(const std::string& path, std::time_t when) {
  auto slash = lastPathSeparator(path);
  auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  std::tm local{};
  localTime(when, local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path.substr(0, dot) + "_backup_" + stamp + path.substr(dot);
}

Result<std::string> placeBackup(TemporaryFile& copy, const std::string& first) {
  for (int number = 1; number <= kBackupNameLimit; ++number) {
    std::string candidate = numberedBackupPath(first, number);
    auto linked = copy.linkNew(candidate);
    // Only a taken name leads to the next number; a real error would repeat for each candidate, so
    // it ends the search.
    if (!linked) return std::unexpected(linked.error());
    if (*linked) return candidate;
  }
  return fail("every backup name from " + first + " on is taken");
}

}  // namespace orv
