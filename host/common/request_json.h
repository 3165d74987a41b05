#pragma once
// The JSON reader behind the service's requests.
#include <optional>
#include <string_view>

#include "common/json.h"

namespace orv {

// Parses any JSON value in one pass, keeping every object member in the order written (no
// search for duplicates, so many members cost linear time). nullopt when it is not JSON.
std::optional<ordered_json> parseRequestJson(std::string_view body);

}  // namespace orv
