#include <gtest/gtest.h>

#include <string>

#include "nsvc/dvb_text.h"

using namespace orv;

namespace {
std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}
}  // namespace

TEST(NSVCText, DecodesBySelector) {
  struct Case {
    std::string stored;
    std::string display;
  };
  const Case cases[] = {
      {"", ""},
      {bytes({0x15, 0x41, 0x42}), "AB"},
      {bytes({0x05, 0xC4}), "\xC3\x84"},                   // not UTF-8: read as ISO 8859-1
      {bytes({0x11, 0x00, 0x41, 0x00, 0x00}), "A"},        // UTF-16, trailing zero unit dropped
      {bytes({0x11, 0x00, 0x41, 0x00, 0xE9, 0x00}), "A\xC3\xA9"},  // odd last byte ignored
      {bytes({0x11, 0xD8, 0x3D, 0xDE, 0x00}), "\xF0\x9F\x98\x80"},  // surrogate pair
      {bytes({0x11, 0xD8, 0x3D, 0x00, 0x41}), "\xEF\xBF\xBD" "A"},  // lone surrogate
      {bytes({0x10, 0x00, 0x05, 0x41}), "A"},              // three-byte selector
      {bytes({0x10, 0x41}), std::string("\x10" "A")},      // too short for the three-byte selector
      {bytes({0x41, 0x00, 0x00}), "A"},
      {bytes({0x0C, 0x41}), std::string("\x0C" "A")},      // 0x0C is no selector
      {bytes({0x16, 0x41}), std::string("\x16" "A")},
      {bytes({0x41, 0x00, 0x42}), std::string("A\0B", 3)},  // inner zero bytes stay
      {bytes({0xED, 0xA0, 0x80}), "\xC3\xAD\xC2\xA0\xC2\x80"},  // encoded surrogate is not UTF-8
      {bytes({0xC0, 0x80}), "\xC3\x80\xC2\x80"},           // overlong form is not UTF-8
      {"Radio\x07One", "Radio\x07One"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeNSVCText(c.stored), c.display) << testing::PrintToString(c.stored);
}

TEST(NSVCText, EditedBytesKeepOrChooseTheSelector) {
  struct Case {
    std::string stored;
    std::string newText;
    std::string expected;
  };
  const std::string trailing("Hot Bird\0\0", 10);
  const Case cases[] = {
      {trailing, "Hot Bird", trailing},                              // unchanged: exact bytes back
      {bytes({0x05, 0xC4}), "\xC3\x84", bytes({0x05, 0xC4})},
      {"\x05" "ARD", "ZDF", "\x05" "ZDF"},                            // one-byte table kept for ASCII
      {"\x05" "ARD", "Caf\xC3\xA9", "\x15" "Caf\xC3\xA9"},            // non-ASCII becomes UTF-8
      {"\x15" "Das Erste", "Erste", "\x15" "Erste"},
      {bytes({0x11, 0x00, 0x41}), "B", "\x15" "B"},
      {bytes({0x10, 0x00, 0x05, 0x41}), "B", "\x15" "B"},
      {"Plain", "Other", "Other"},
      {"", "New", "New"},
      {"", "N\xC3\xA9", "\x15N\xC3\xA9"},
      {"Plain", "", ""},                                              // emptied names
      {"\x05" "ARD", "", "\x05"},
      {"\x15" "Das Erste", "", "\x15"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editedNSVCBytes(decodeNSVCText(c.stored), c.stored, c.newText), c.expected)
        << testing::PrintToString(c.stored) << " -> " << c.newText;
}
