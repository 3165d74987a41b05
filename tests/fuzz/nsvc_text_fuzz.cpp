// Stored DVB texts and edits: decoding always gives UTF-8, and an edited name reads back as typed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/utf8.h"
#include "nsvc/dvb_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Before the first 0xFF: the stored bytes; after it: the new text.
  auto cut = input.find('\xFF');
  std::string_view stored = input.substr(0, cut);
  std::string_view typed = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  std::string display = orv::decodeNSVCText(stored);
  if (!orv::isValidUTF8(display)) std::abort();
  if (orv::editedNSVCBytes(display, stored, display) != stored) std::abort();

  std::string edited = orv::editedNSVCBytes(display, stored, typed);
  bool printable = orv::isValidUTF8(typed);
  for (unsigned char c : typed) printable = printable && c >= 0x20;
  if (printable && orv::decodeNSVCText(edited) != typed) std::abort();
  return 0;
}
