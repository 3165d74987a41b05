#pragma once
// The bodies of "/api/open-file" and "/api/save-file".
#include <string>

#include "common/refusal.h"

namespace orv {

struct OpenFileRequest {
  std::string kind;
};

struct SaveFileRequest {
  std::string name;
  std::string data;  // the content: base64 decoded when given so, else the text
  bool backup = false;
};

// An empty body is an empty kind.
Decoded<OpenFileRequest> decodeOpenFileRequest(const std::string& body);
// Takes the body: the content is decoded over the text the parser produced, and the body is
// freed once parsed, so a large save holds about twice its size at most.
Decoded<SaveFileRequest> decodeSaveFileRequest(std::string&& body);

}  // namespace orv
