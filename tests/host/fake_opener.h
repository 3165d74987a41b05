#pragma once
// An xdg-open of the test's own in a folder: put first on PATH, it writes its argument count and
// arguments, each followed by "|", to a file, in one move so that a reader never sees half of it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The file the opener will write.
inline std::filesystem::path installFakeXdgOpen(const std::filesystem::path& dir) {
  std::filesystem::path seen = dir / "seen";
  std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << seen.string() << ".tmp'\nmv '"
                                  << seen.string() << ".tmp' '" << seen.string() << "'\n";
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  return seen;
}

// The file's text once it is there (empty after five seconds without it).
inline std::string readWhenWritten(const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::stringstream got;
  got << std::ifstream(file).rdbuf();
  return got.str();
}
