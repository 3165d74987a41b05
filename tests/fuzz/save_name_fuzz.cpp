// Arbitrary names on the save path: the page's proposed name, the path the dialog returns, and
// the backup beside it. The first byte gives the proposed name's length; the name follows, then
// the chosen path.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "atomic_save.h"
#include "dialogs/zenity.h"
#include "nativefiles.h"
#include "remembered_folders.h"

namespace {

bool ours(std::string_view ext) {
  for (std::string_view known : {"xml", "bin", "chl", "json", "csv", "nsvc", "zip"})
    if (ext == known) return true;
  return false;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view name = input.substr(0, data[0]);
  std::string chosen(input.substr(name.size()));

  // The proposal is one file name, ending in its kind's extension, and survives as a program argument.
  auto dialog = orv::saveDialogFor(name);
  const std::string& proposed = dialog.proposedName;
  if (proposed.empty() || proposed.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) std::abort();
  if (!ours(dialog.defaultExtension) || !lowered(proposed).ends_with("." + dialog.defaultExtension)) std::abort();
  if (dialog.filters.size() != 2) std::abort();

  // The chosen path gains the extension only when its file name has none, and stays in its folder.
  std::string path = orv::withDefaultExtension(chosen, dialog.defaultExtension);
  if (path != chosen) {
    if (path != chosen + "." + dialog.defaultExtension) std::abort();
    auto slash = chosen.rfind('/');
    std::string_view file = std::string_view(chosen).substr(slash == std::string::npos ? 0 : slash + 1);
    if (file.empty() || file.find('.') != std::string_view::npos) std::abort();
  }
  if (orv::folderOf(path) != orv::folderOf(chosen)) std::abort();

  // The backup sits in the same folder and keeps the extension as written.
  std::string backup = orv::backupPathFor(path, std::time_t{1700000000});
  if (orv::folderOf(backup) != orv::folderOf(path)) std::abort();
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && !backup.ends_with(path.substr(dot)))
    std::abort();
  if (backup.find("_backup_") == std::string::npos) std::abort();
  return 0;
}
