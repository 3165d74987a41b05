#pragma once
// Pictures from an .ico file in the form of the _NET_WM_ICON property.
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::x11 {

// For every 32-bit bitmap picture of the file: width, height, then its pixels as 0xAARRGGBB,
// row by row from the top. Pictures stored as PNG, other depths and damaged entries are skipped.
// Empty when nothing usable is found.
std::vector<unsigned long> icoToNetWmIcon(std::string_view ico);

}  // namespace orv::x11
