/*
 * Puts the embedded icon on a window by way of the disk: the bytes go to a file in the cache
 * folder, are read back, converted to pixel data and set as a window property. The property is
 * touched last.
 */
#include "desktop/x11/window_icon.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/paths.h"
#include "desktop/x11/ico_images.h"
#include "webtree.h"

namespace orv::x11 {

namespace {

bool writeIconCopy(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd) return false;
  bool written = writeAll(fd.get(), bytes).has_value();
  // Close runs even after a failed write, and its own error counts as a failed copy.
  return fd.close() == 0 && written;
}

}  // namespace

void setWindowIcon(Display* display, Window window, const ShellAtoms& atoms) {
  const EmbeddedFile* icon = findWebFile(embeddedWebFiles(), "assets/Orvanta.ico");
  if (!icon) return;
  auto cacheDir = applicationCacheDir();
  (void)makeFolders(cacheDir, 0755);  // a failure shows as the write failing
  std::string copy = cacheDir / "Orvanta.ico";
  if (!writeIconCopy(copy, icon->data)) return;
  auto bytes = readWholeFile(copy, icon->data.size());
  if (!bytes) return;
  auto pixels = icoToNetWmIcon(*bytes);
  if (pixels.empty()) return;
  // Format 32 makes Xlib read the data as C longs, and the count is in elements, not bytes.
  XChangeProperty(display, window, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pixels.data()), static_cast<int>(pixels.size()));
}

}  // namespace orv::x11
