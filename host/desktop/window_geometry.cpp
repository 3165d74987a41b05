/*
 * Computes the main window's opening rectangle by applying one rule to each axis separately.
 */
#include "desktop/window_geometry.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {
constexpr int kMinWidth = 1120;
constexpr int kMinHeight = 720;
constexpr int kEdgeOffset = 30;

// The extent along one axis and its offset.
std::pair<int, int> placeAxis(int screen, int minimum) {
  // A 1920 wide screen gives 1574 at offset 173; a 1024 wide one gives 1120 at offset 30.
  int size = std::max(screen * 82 / 100, minimum);
  return {screen > size ? (screen - size) / 2 : kEdgeOffset, size};
}
}  // namespace

WindowRect mainWindowRect(int screenWidth, int screenHeight) {
  auto [x, width] = placeAxis(screenWidth, kMinWidth);
  auto [y, height] = placeAxis(screenHeight, kMinHeight);
  return {x, y, width, height};
}

}  // namespace orv
