#pragma once
// The JSON types of the host.
#include <nlohmann/json.hpp>

namespace orv {

using json = nlohmann::json;                // answers built as maps: keys ascending
using ordered_json = nlohmann::ordered_json;  // answers with a given key order, and requests

}  // namespace orv
