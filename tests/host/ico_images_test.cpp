// The test framework goes before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include "desktop/x11/icon.h"

#include <string>

#include "webtree.h"

using orv::x11::icoToNetWmIcon;

namespace {

// Writes the low byte first, as the ICO and bitmap formats want it: 300 is 0x012c and becomes 2c
// 01. The masks drop everything above 16 bits.
void put16(std::string& b, unsigned v) { b += static_cast<char>(v & 0xff), b += static_cast<char>(v >> 8 & 0xff); }
void put32(std::string& b, unsigned v) { put16(b, v & 0xffff), put16(b, v >> 16); }

// A 32-bit bitmap picture: header, bottom-up BGRA rows, an AND mask.
std::string bitmap(unsigned width, unsigned height, const std::vector<unsigned>& bottomUpArgb, unsigned bits = 32) {
  std::string b;
  // The height field of a bitmap inside an ICO counts the colour rows and the mask rows together,
  // hence the doubling: a 2 by 2 picture writes 40, 2, 4.
  for (unsigned v : {40u, width, height * 2}) put32(b, v);
  put16(b, 1);
  put16(b, bits);
  // Six empty fields fill the header up to its declared 40 bytes: 12 + 2 + 2 + 24.
  for (int i = 0; i < 6; ++i) put32(b, 0);
  for (unsigned px : bottomUpArgb) put32(b, px);
  // Mask rows are padded to 4 bytes, so 4 bytes a row is right for widths from 1 to 32 only.
  b.append(static_cast<std::size_t>(height) * 4, '\0');
  return b;
}

std::string ico(const std::vector<std::string>& images, std::size_t claimedExtra = 0) {
  std::string head, body;
  put16(head, 0), put16(head, 1), put16(head, static_cast<unsigned>(images.size()));
  // Picture data starts after the 6-byte header and one 16-byte entry per picture: at 22 for one
  // picture, at 54 for three.
  std::size_t offset = 6 + 16 * images.size();
  for (const auto& image : images) {
    // The entry's width and height stay zero, so the sizes the test expects can only come from the
    // bitmap's own header.
    head.append(4, '\0');
    put16(head, 1), put16(head, 32);
    // Comparing addresses finds the last picture. Its data ends the file, so even one claimed
    // extra byte reaches past the end.
    put32(head, static_cast<unsigned>(image.size() + (&image == &images.back() ? claimedExtra : 0)));
    put32(head, static_cast<unsigned>(offset));
    offset += image.size();
    body += image;
  }
  return head + body;
}

}  // namespace

TEST(IcoImages, BitmapsBecomeTopDownArgbAndTheRestIsSkipped) {
  std::string twoByTwo = bitmap(2, 2, {0xff000001, 0xff000002, 0x80000003, 0x00000004});
  std::string png = "\x89PNG\r\n\x1a\n" + std::string(40, '\0');
  std::string eightBit = bitmap(1, 1, {0}, 8);
  // Each picture is given as width, height and pixels from the top. The input has its bottom row
  // first, so 0x80000003 and 0x00000004 now lead.
  std::vector<unsigned long> expected{2, 2, 0x80000003, 0x00000004, 0xff000001, 0xff000002};
  EXPECT_EQ(icoToNetWmIcon(ico({png, twoByTwo, eightBit})), expected);

  // An entry that claims more bytes than the file holds, a short file, and no icon file at all.
  EXPECT_TRUE(icoToNetWmIcon(ico({twoByTwo}, 1)).empty());
  // 30 bytes keep the 22 of header and entry but only 8 of the picture.
  EXPECT_TRUE(icoToNetWmIcon(ico({twoByTwo}).substr(0, 30)).empty());
  EXPECT_TRUE(icoToNetWmIcon("GIF89a").empty());
}

TEST(IcoImages, TheApplicationIconGivesItsBitmapSizes) {
  const auto* file = orv::findWebFile(orv::embeddedWebFiles(), "assets/Orvanta.ico");
  ASSERT_NE(file, nullptr);
  auto icon = icoToNetWmIcon(file->data);
  std::vector<unsigned long> sides;
  // Steps over one picture at a time: a side of 48 takes 2 + 48 * 48 = 2306 elements, so the next
  // width is at 2306.
  for (std::size_t at = 0; at + 1 < icon.size(); at += 2 + icon[at] * icon[at + 1]) {
    EXPECT_EQ(icon[at], icon[at + 1]);
    sides.push_back(icon[at]);
  }
  EXPECT_EQ(sides, (std::vector<unsigned long>{48, 32, 16}));
}
