// Arbitrary bytes opened as an NSVC file, written to a private file as the open service does:
// SQLite refuses them or the snapshot is read, and its answer is always valid JSON.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/request_json.h"
#include "nsvc/private_file.h"
#include "nsvc/snapshot.h"

namespace {

// A folder of its own for the run, removed when the run ends.
struct Workspace {
  std::filesystem::path dir;
  Workspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nsvc-open-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

const std::filesystem::path& workspace() {
  static const Workspace space;
  return space.dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The service turns these away before SQLite sees them.
  if (size < orv::kNSVCFileMinimum || !bytes.starts_with(std::string_view("SQLite format 3\0", 16))) return 0;

  std::string path = (workspace() / "original.nsvc").string();
  if (!orv::writePrivateFile(path, bytes)) std::abort();
  auto snapshot = orv::readNSVCSnapshot(path);
  if (snapshot) {
    std::string answer;
    orv::appendNSVCSnapshotJson(answer, *snapshot);
    if (!orv::parseRequestJson(answer) || !orv::ordered_json::accept(answer)) std::abort();
  } else if (snapshot.error().message.empty()) {
    std::abort();
  }
  // The file and whatever SQLite made beside it (journal, WAL).
  for (const auto& entry : std::filesystem::directory_iterator(workspace())) std::filesystem::remove(entry.path());
  return 0;
}
