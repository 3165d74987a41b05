// Arbitrary request names: only clean relative names may reach the tree, and never escape it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "webtree.h"

namespace {
// Files at three depths; "assets" and "assets/flags" exist only as prefixes of longer names.
const orv::EmbeddedFile kTree[] = {
    {"index.html", "<html>"}, {"app.js", "x"}, {"assets/icon.png", "p"}, {"assets/flags/de.svg", "s"}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view name(reinterpret_cast<const char*>(data), size);
  bool clean = orv::isCleanRelativePath(name);
  auto entry = orv::lookupWebEntry(kTree, name);
  // The lookup must itself turn away a name that the path check refuses.
  if (!clean && entry != orv::TreeEntry::missing) std::abort();
  if (clean && (name.starts_with('/') || name.ends_with('/') || name.find("//") != std::string_view::npos)) std::abort();
  if (clean) {
    // Both slashes are part of the pattern, so "a/..b" stays allowed; dot segments at either end
    // lack one slash and are tested next.
    for (std::string_view bad : {"/../", "/./"})
      if (name.find(bad) != std::string_view::npos) std::abort();
    if (name == "." || name == ".." || name.starts_with("../") || name.starts_with("./") || name.ends_with("/..") ||
        name.ends_with("/."))
      std::abort();
  }
  // Lookup and fetch must agree on what is a file.
  if (entry == orv::TreeEntry::file && !orv::findWebFile(kTree, name)) std::abort();
  return 0;
}
