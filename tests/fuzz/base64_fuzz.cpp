// Arbitrary text as base64: the strict decoder accepts only the encoder's own form (line breaks aside),
// and any bytes come back unchanged through both.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = orv::base64Decode(text)) {
    std::string canonical;
    for (char c : text)
      if (c != '\r' && c != '\n') canonical += c;
    if (orv::base64Encode(*bytes) != canonical) std::abort();
  }
  std::string raw(text);
  if (orv::base64Decode(orv::base64Encode(raw)) != raw) std::abort();
  return 0;
}
