#pragma once
// Writing JSON text straight into a string, for answers too large to build as JSON values first.
// Strings are escaped as every answer of the service is: "<", ">" and "&" as \u003c, \u003e, \u0026.
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// `text` must be valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonInteger(std::string& out, std::int64_t value);

}  // namespace orv
