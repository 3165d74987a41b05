/*
 * Checks the Base64 codec both ways: known pairs and all 256 byte values must survive a round
 * trip, and damaged text must give no value.
 */
#include "common/base64.h"

#include <gtest/gtest.h>

using orv::base64Decode;
using orv::base64Encode;

TEST(Base64, EncodesWithPadding) {
  // The last pair starts with a zero byte, so its length is given.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff", 2), "AP8="}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(base64Encode(plain), coded);
    EXPECT_EQ(base64Decode(coded), plain);
  }
  std::string every;
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  EXPECT_EQ(base64Decode(base64Encode(every)), every);
}

TEST(Base64, DecodingSkipsLineBreaksAndRefusesDamage) {
  EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");
  EXPECT_EQ(base64Decode("Zm\n9vYg=\r\n="), "foob");
  EXPECT_EQ(base64Decode("Zm9vYmFy\nZm9vYg=="), "foobarfoob");
  // Zh== has the right length and padding, but its unused low bits are 0001 instead of zero.
  for (const char* bad : {"Zm9", "Zm9v=", "Z===", "Zm 9v", "Zm=v", "Zm9v!A==", "Zh=="})
    EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}
