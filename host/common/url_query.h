#pragma once
// The parts of URL handling that need no parser: queries and host names.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// The value of a hexadecimal digit, or -1.
int hexValue(char c);

// The query with `parameters` set, replacing any of the same names; written with its keys in
// ascending order (a key's values keep their order), each part escaped as a form value.
std::string mergedQuery(std::string_view query, const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace orv
