// Arbitrary request bodies: the service's own JSON reader accepts exactly what the JSON library
// accepts, reads the same values, and the typed field readers agree with each other.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/request_fields.h"
#include "common/request_json.h"

namespace {

// The JSON library refuses numbers too large for a double; the service's reader keeps them as
// infinity, which no request field accepts.
bool hasHugeNumber(const orv::ordered_json& v) {
  if (v.is_number_float()) return !std::isfinite(v.get<double>());
  if (v.is_structured())
    for (const auto& item : v)
      if (hasHugeNumber(item)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto ours = orv::parseRequestJson(body);
  // The library ends its input at a zero byte; the service reads the whole body.
  if (body.find('\0') == std::string_view::npos && !(ours && hasHugeNumber(*ours))) {
    if (ours.has_value() != orv::ordered_json::accept(body)) std::abort();
    // Written out and read again by the library, the value is unchanged.
    if (ours && orv::ordered_json::parse(ours->dump()).dump() != ours->dump()) std::abort();
  }

  auto fields = orv::RequestFields::parse(body);
  if (fields.has_value() != (ours && ours->is_object())) std::abort();
  if (!fields) return 0;
  // Every key written, in any case, reads as exactly one type, and taking a text gives what reading it gave.
  for (const auto& [key, value] : ours->items()) {
    auto text = fields->text(key);
    auto flag = fields->flag(key);
    auto integer = fields->integer(key);
    const orv::ordered_json* raw = fields->value(key);
    int present = (text && *text) + (flag && *flag) + (integer && *integer);
    if (present != (raw && (raw->is_string() || raw->is_boolean() || raw->is_number_integer()))) std::abort();
    if (!raw && (!text || !flag || !integer)) std::abort();
    auto taken = fields->takeText(key);
    if (text.has_value() != taken.has_value() || (text && *text != *taken)) std::abort();
  }
  return 0;
}
