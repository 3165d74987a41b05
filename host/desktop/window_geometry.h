#pragma once
// Where the main window opens on a screen of a given size.

namespace orv {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// 82 % of the screen, at least 1120 x 720; centred on each axis the screen is larger in, else at 30.
WindowRect mainWindowRect(int screenWidth, int screenHeight);

}  // namespace orv
