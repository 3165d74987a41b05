// Arbitrary bodies of "/api/open-file" and "/api/save-file": a clean decision, never a crash, and
// only bodies that are JSON objects get through.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/request_fields.h"
#include "file_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  bool object = orv::RequestFields::parse(body).has_value();

  auto open = orv::decodeOpenFileRequest(body);
  if (open ? !body.empty() && !object : open.error().status != 400) std::abort();

  auto save = orv::decodeSaveFileRequest(std::string(body));
  if (save) {
    if (!object || save->data.size() > orv::kSaveLimit) std::abort();
  } else if (save.error().status != 400 && save.error().status != 413) {
    std::abort();
  }
  return 0;
}
