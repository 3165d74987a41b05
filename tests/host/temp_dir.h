#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <stdlib.h>

#include <filesystem>
#include <string>

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};
