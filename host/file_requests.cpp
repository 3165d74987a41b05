/*
 * Turns the bodies of the open and save requests into plain structs, or into a refusal carrying
 * the HTTP status to answer with.
 */
#include "file_requests.h"

#include "common/base64.h"
#include "common/constants.h"
#include "common/request_fields.h"
#include "common/trim.h"

namespace orv {

Decoded<OpenFileRequest> decodeOpenFileRequest(const std::string& body) {
  const Refusal invalid{400, "invalid open request"};
  if (body.empty()) return OpenFileRequest{};
  auto fields = RequestFields::parse(body);
  if (!fields) return std::unexpected(invalid);
  auto kind = fields->text("kind");
  // The outer level fails for a field that cannot be used; a missing one passes and becomes an
  // empty kind.
  if (!kind) return std::unexpected(invalid);
  return OpenFileRequest{kind->value_or("")};
}

Decoded<SaveFileRequest> decodeSaveFileRequest(std::string&& body) {
  const Refusal invalid{400, "invalid save request"};
  if (body.empty()) return std::unexpected(invalid);
  auto fields = RequestFields::parse(body);
  // Swapping with an empty string gives the memory back, where clear() could keep the capacity.
  std::string().swap(body);
  if (!fields) return std::unexpected(invalid);
  auto name = fields->text("name");
  auto content = fields->takeText("content");
  auto encoded = fields->takeText("content_base64");
  auto backup = fields->flag("backup");
  if (!name || !content || !encoded || !backup) return std::unexpected(invalid);

  SaveFileRequest request{name->value_or(""), std::move(*content).value_or(""), backup->value_or(false)};
  std::string base64 = std::move(*encoded).value_or("");
  // Base64 that is not blank wins over the plain content; blank base64 leaves the content in
  // place. The offset skips leading space: "  QUJD" decodes 4 characters from offset 2 into "ABC".
  if (auto text = trimSpace(base64); !text.empty()) {
    if (!base64DecodeInPlace(base64, text.data() - base64.data(), text.size()))
      return std::unexpected(Refusal{400, "invalid binary save content"});
    request.data = std::move(base64);
  }
  if (request.data.size() > kSaveLimit) return std::unexpected(Refusal{413, std::string(kSaveTooLarge)});
  return request;
}

}  // namespace orv
