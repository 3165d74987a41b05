#pragma once
// The fields of a JSON request, as the handlers read them.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/error.h"
#include "common/json.h"

namespace orv {

// A request object whose keys are matched without regard to case; unknown keys are ignored.
// Members stay in the order written, duplicates included: the last match wins, as a decoder that
// assigns in order would do.
class RequestFields {
 public:
  // One pass over the body, in time linear in its size; texts are moved out of the parser.
  static Result<RequestFields> parse(std::string_view body);

  // Absent keys and null give nullopt; a value of another JSON type is an error.
  Result<std::optional<std::string>> text(std::string_view key) const;
  // As text(), moving the value out.
  Result<std::optional<std::string>> takeText(std::string_view key);
  // Each key's text into its target, "" when absent; false when one holds another JSON type.
  bool texts(std::initializer_list<std::pair<std::string_view, std::string*>> targets) const;
  Result<std::optional<bool>> flag(std::string_view key) const;
  Result<std::optional<long long>> integer(std::string_view key) const;
  // The raw value, for nested data; nullptr when absent.
  const ordered_json* value(std::string_view key) const;

 private:
  explicit RequestFields(ordered_json object) : object_(std::move(object)) {}
  ordered_json* find(std::string_view key);
  ordered_json object_;
};

}  // namespace orv
