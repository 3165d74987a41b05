// Arbitrary bodies of "/api/nsvc/save": decoded or refused, and only blank bodies and JSON objects are decoded.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/request_fields.h"
#include "nsvc/save_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto request = orv::decodeNSVCSaveRequest(body);
  if (!request) return 0;
  // A blank body is an empty request; any other must be a JSON object.
  bool blank = body.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (!blank && !orv::RequestFields::parse(body)) std::abort();
  if (blank && (!request->token.empty() || !request->services.empty())) std::abort();
  return 0;
}
