/*
 * Checks resolveStartupFile() against real files in a folder named after the process id: a usable
 * first argument comes back as an absolute path, and anything else as an empty string.
 */
#include "startup_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(StartupFile, KeptOnlyWhenAnExistingFileWithinTheLimit) {
  fs::path dir = fs::temp_directory_path() / ("orv-startup-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "list.xml") << "<LIST/>";
  // This is exactly 128 MiB, the largest size accepted; big.xml is one byte more and is dropped.
  // Resizing sets the length without writing the content out.
  fs::resize_file(dir / "list.xml", 134217728);
  std::ofstream(dir / "big.xml") << "";
  fs::resize_file(dir / "big.xml", 134217729);
  std::ofstream(dir / "empty.xml") << "";

  EXPECT_EQ(orv::resolveStartupFile({(dir / "list.xml").string(), "ignored"}), (dir / "list.xml").string());
  EXPECT_EQ(orv::resolveStartupFile({(dir / "empty.xml").string()}), (dir / "empty.xml").string());
  for (const auto& dropped : {(dir / "big.xml").string(), (dir / "folder").string(), (dir / "none.xml").string(),
                              std::string()})
    EXPECT_EQ(orv::resolveStartupFile({dropped}), "") << dropped;
  EXPECT_EQ(orv::resolveStartupFile({}), "");

  // A relative name is made absolute against the working folder.
  auto previous = fs::current_path();
  // The working folder belongs to the whole process, so it is put back before the folder is
  // deleted and other tests run.
  fs::current_path(dir);
  EXPECT_EQ(orv::resolveStartupFile({"./folder/../list.xml"}), (dir / "list.xml").string());
  fs::current_path(previous);
  fs::remove_all(dir);
}
