/*
 * Sets the window icon by way of a file: the embedded .ico is written to the cache folder, read
 * back, decoded into a flat list of pictures and stored as one window property. The decoder checks
 * offsets and sizes before it reads, and skips a picture it cannot use without giving up on the
 * others.
 */
#include "desktop/x11/icon.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/files.h"
#include "common/paths.h"
#include "webtree.h"

namespace orv::x11 {

namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kBitmapHeader = 40;
// Bounds both sides of a picture, which also keeps the size arithmetic small.
constexpr std::int64_t kLargestSide = 256;

// Little-endian: bytes 20 01 give 0x0120. The cast to uint8_t stops bytes above 0x7F from being
// sign-extended. The caller makes sure that at + 1 is inside the data.
std::uint32_t read16(std::string_view b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
// Stored pixel bytes B, G, R, A thus come out as 0xAARRGGBB: 10 20 30 FF gives 0xFF302010.
std::uint32_t read32(std::string_view b, std::size_t at) { return read16(b, at) | read16(b, at + 2) << 16; }

// One picture: a BITMAPINFOHEADER, then bottom-up BGRA rows (the AND mask that follows is unused).
void appendBitmap(std::string_view image, std::vector<unsigned long>& out) {
  if (image.size() < kBitmapHeader || image.starts_with("\x89PNG")) return;
  std::size_t headerSize = read32(image, 0);
  auto width = static_cast<std::int32_t>(read32(image, 4));
  auto doubledHeight = static_cast<std::int32_t>(read32(image, 8));  // pixels and mask together
  // Only 32 bits per pixel without compression passes.
  if (headerSize < kBitmapHeader || read16(image, 14) != 32 || read32(image, 16) != 0) return;
  // A 32-pixel-high picture stores 64 here. Negative heights, which mark top-down bitmaps, fail
  // the next check.
  std::int64_t height = doubledHeight / 2;
  if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide) return;
  auto rowBytes = static_cast<std::size_t>(width) * 4;
  // The header size is compared first so that the subtraction cannot wrap. A 32 by 32 picture
  // needs 4096 bytes after the header.
  if (image.size() < headerSize || image.size() - headerSize < rowBytes * static_cast<std::size_t>(height)) return;

  out.push_back(static_cast<unsigned long>(width));
  out.push_back(static_cast<unsigned long>(height));
  // Starting at the last stored row turns the bottom-up bitmap into top-down order.
  for (std::int64_t row = height - 1; row >= 0; --row)
    for (std::int32_t col = 0; col < width; ++col)
      out.push_back(read32(image, headerSize + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(col) * 4));
}

bool writeIconCopy(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd) return false;
  bool written = writeAll(fd.get(), bytes).has_value();
  // Closing counts too, since some write errors show only then.
  return fd.close() == 0 && written;
}

}  // namespace

std::vector<unsigned long> icoToNetWmIcon(std::string_view ico) {
  std::vector<unsigned long> out;
  // The header must have 0 in its reserved field and type 1, which means icon.
  if (ico.size() < kDirectoryHeader || read16(ico, 0) != 0 || read16(ico, 2) != 1) return out;
  std::size_t count = read16(ico, 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t entry = kDirectoryHeader + i * kDirectoryEntry;
    // Entries lie in sequence, so once one runs past the end all later ones do too.
    if (entry + kDirectoryEntry > ico.size()) break;
    std::size_t size = read32(ico, entry + 8);
    std::size_t offset = read32(ico, entry + 12);
    if (offset > ico.size() || size > ico.size() - offset) continue;
    appendBitmap(ico.substr(offset, size), out);
  }
  return out;
}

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
  // Format 32 takes an array of C longs, even where a long has 64 bits, which is why the pixels
  // are unsigned long.
  XChangeProperty(display, window, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pixels.data()), static_cast<int>(pixels.size()));
}

}  // namespace orv::x11
