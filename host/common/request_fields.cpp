/*
 * Reads typed values out of one parsed JSON object. The getters all go through find(), which scans
 * the members in order, so each lookup costs time linear in their number. A null member counts as
 * absent, whatever type was asked for.
 */
#include "common/request_fields.h"

#include <strings.h>

#include "common/request_json.h"

namespace orv {

Result<RequestFields> RequestFields::parse(std::string_view body) {
  auto parsed = parseRequestJson(body);
  if (!parsed) return fail("invalid JSON request");
  if (!parsed->is_object()) return fail("invalid JSON request: expected an object");
  return RequestFields(std::move(*parsed));
}

// Scans on after a match so that the last duplicate wins, even a null one: in {"a":1,"A":null},
// "a" gives nullptr, not the 1.
ordered_json* RequestFields::find(std::string_view key) {
  ordered_json* found = nullptr;
  for (auto& [name, value] : object_.get_ref<ordered_json::object_t&>()) {
    if (name.size() == key.size() && strncasecmp(name.data(), key.data(), key.size()) == 0) found = &value;
  }
  return found && !found->is_null() ? found : nullptr;
}

const ordered_json* RequestFields::value(std::string_view key) const {
  return const_cast<RequestFields*>(this)->find(key);
}

Result<std::optional<std::string>> RequestFields::text(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) return fail("invalid JSON request: " + std::string(key) + " must be a string");
  return v->get<std::string>();
}

// Stops at the first wrong type; targets before it are already overwritten, so on false they hold
// a mix.
bool RequestFields::texts(std::initializer_list<std::pair<std::string_view, std::string*>> targets) const {
  for (auto [key, target] : targets) {
    auto found = text(key);
    if (!found) return false;
    *target = found->value_or("");
  }
  return true;
}

// The member stays in the object as a moved-from string, so take each key once and read it no more
// afterwards.
Result<std::optional<std::string>> RequestFields::takeText(std::string_view key) {
  ordered_json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) return fail("invalid JSON request: " + std::string(key) + " must be a string");
  return std::move(v->get_ref<std::string&>());
}

Result<std::optional<bool>> RequestFields::flag(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) return fail("invalid JSON request: " + std::string(key) + " must be a boolean");
  return v->get<bool>();
}

Result<std::optional<long long>> RequestFields::integer(std::string_view key) const {
  const ordered_json* v = value(key);
  if (!v) return std::nullopt;
  // The reader stores a number with a fraction or exponent as a double, so 1.0 and 1e3 are
  // refused.
  if (!v->is_number_integer()) return fail("invalid JSON request: " + std::string(key) + " must be an integer");
  return v->get<long long>();
}

}  // namespace orv
