/*
 * Turns the JSON body of a save into typed edit lists. Tables pair each JSON key with a pointer to
 * a member, so one generic decoder serves all four element types, and a new field needs a member
 * and a table entry. The lists are decoded in turn up to the first failure. The particular reason
 * is then dropped, and the caller gets the same refusal for each.
 */
#include "nsvc/save_request.h"

#include <strings.h>

#include <limits>
#include <span>
#include <variant>

#include "common/request_fields.h"

namespace orv {

namespace {

// The kind of member pointer also decides which JSON type is accepted: an integer member takes
// integers only, a string member strings only.
template <class E>
struct Field {
  std::string_view key;
  std::variant<std::int64_t E::*, std::string E::*> member;
};

using S = NSVCSatelliteEdit;
const Field<S> kSatelliteFields[] = {
    {"client_key", &S::clientKey},       {"original_id", &S::originalId}, {"name", &S::name},
    {"angle", &S::angle},                {"selected", &S::selected},      {"lnb1", &S::lnb1},
    {"lnb2", &S::lnb2},                  {"diseqc", &S::diseqc},          {"original_lnb1", &S::originalLnb1},
    {"original_lnb2", &S::originalLnb2},
};

using T = NSVCTransponderEdit;
const Field<T> kTransponderFields[] = {
    {"client_key", &T::clientKey},   {"original_id", &T::originalId}, {"satellite_key", &T::satelliteKey},
    {"frequency", &T::frequency},    {"symbol_rate", &T::symbolRate}, {"polar_qam", &T::polarQam},
    {"name", &T::name},
};

using V = NSVCServiceEdit;
const Field<V> kServiceFields[] = {
    {"client_key", &V::clientKey},
    {"original_id", &V::originalId},
    {"type", &V::type},
    {"transponder_key", &V::transponderKey},
    {"name", &V::name},
    {"service_id", &V::serviceId},
    {"lcn", &V::lcn},
    {"pmt_pid", &V::pmtPid},
    {"pcr_pid", &V::pcrPid},
    {"video_pid", &V::videoPid},
    {"audio_pid", &V::audioPid},
    {"subtitle_pid", &V::subtitlePid},
    {"cas_system", &V::casSystem},
    {"is_skip", &V::isSkip},
    {"is_cas", &V::isCas},
    {"is_lock", &V::isLock},
    {"is_hd", &V::isHd},
    {"video_stream_type", &V::videoStreamType},
    {"audio_stream_type", &V::audioStreamType},
    {"favorite_index", &V::favoriteIndex},
    {"provider", &V::provider},
};

using F = NSVCFavoriteEdit;
const Field<F> kFavoriteFields[] = {{"original_id", &F::originalId}, {"name", &F::name}};

// The sizes must agree first, because strncasecmp looks at the length of `a` only and would take
// "lnb1" for the start of "lnb10".
bool sameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The JSON library keeps integers without a sign as unsigned, so they are tested against the
// signed maximum before conversion: 9223372036854775807 passes and 9223372036854775808 does not. A
// number with a fraction part, even 1.0, is no integer.
bool isInt64(const ordered_json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
  return v.is_number_integer();
}

// Fills one element; later keys overwrite earlier ones that match the same field.
template <class E>
Result<E> decodeElement(const ordered_json& object, std::span<const Field<E>> fields) {
  E element{};
  // A null in a list still yields an element, with every field at its default, so the list keeps
  // its length.
  if (object.is_null()) return element;
  if (!object.is_object()) return fail("element is not an object");
  // ordered_json keeps the keys in the order of the body, which settles which one is later.
  for (auto it = object.begin(); it != object.end(); ++it) {
    for (const auto& field : fields) {
      if (!sameKey(it.key(), field.key)) continue;
      const ordered_json& v = it.value();
      // A null changes nothing: {"lcn":5,"LCN":null} leaves 5.
      if (v.is_null()) break;
      if (auto number = std::get_if<std::int64_t E::*>(&field.member)) {
        if (!isInt64(v)) return fail("not an integer");
        element.*(*number) = v.get<std::int64_t>();
      } else {
        if (!v.is_string()) return fail("not a text");
        element.*std::get<std::string E::*>(field.member) = v.get<std::string>();
      }
      break;
    }
  }
  return element;
}

// No value under the key leaves `out` empty without an error, while anything but an array fails.
// One bad element fails the whole list.
template <class E>
Result<void> decodeList(const RequestFields& request, std::string_view key, std::span<const Field<E>> fields,
                        std::vector<E>& out) {
  const ordered_json* list = request.value(key);
  if (!list) return {};
  if (!list->is_array()) return fail("list expected");
  out.reserve(list->size());
  for (const auto& item : *list) {
    auto element = decodeElement(item, fields);
    if (!element) return std::unexpected(element.error());
    out.push_back(std::move(*element));
  }
  return {};
}

}  // namespace

Decoded<NSVCSaveRequest> decodeNSVCSaveRequest(std::string_view body) {
  const Refusal invalid{400, "invalid NSVC save request"};
  NSVCSaveRequest request;
  // Blank text is not valid JSON and the parser would refuse it, so it is handled before parsing.
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return request;
  auto fields = RequestFields::parse(body);
  if (!fields) return std::unexpected(invalid);
  auto token = fields->text("token");
  auto name = fields->text("name");
  if (!token || !name) return std::unexpected(invalid);
  request.token = token->value_or("");
  request.name = name->value_or("");
  // The element type is spelled out because it cannot be deduced through a span from a plain
  // array; once it is given, the array converts by itself.
  Result<void> step = decodeList<S>(*fields, "satellites", kSatelliteFields, request.satellites);
  if (step) step = decodeList<T>(*fields, "transponders", kTransponderFields, request.transponders);
  if (step) step = decodeList<V>(*fields, "services", kServiceFields, request.services);
  if (step) step = decodeList<F>(*fields, "favorites", kFavoriteFields, request.favorites);
  if (!step) return std::unexpected(invalid);
  return request;
}

}  // namespace orv
