#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <filesystem>
#include <random>
#include <string>

struct TempDir {
  TempDir() {
    std::random_device seed;
    auto base = std::filesystem::temp_directory_path();
    // create_directory is false for a name that is taken: another one is tried.
    do path = base / ("orv-test-" + std::to_string(seed()));
    while (!std::filesystem::create_directory(path));
  }
  // Windows keeps a file that is still open (a log) from being removed: what stays is left behind.
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};
