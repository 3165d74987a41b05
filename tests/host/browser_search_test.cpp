// The test framework goes before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include "desktop/x11/browser.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using orv::x11::findBrowserAlong;

namespace {

// The root is named after the process, so tests in one process share it. The destructor must empty
// it, or files of one test would be found by the next.
struct Folders {
  fs::path root = fs::temp_directory_path() / ("orv-browsers-" + std::to_string(::getpid()));
  Folders() { fs::create_directories(root); }
  ~Folders() { fs::remove_all(root); }

  // Returns the path as the search is expected to report it.
  std::string add(const std::string& folder, const std::string& name, fs::perms perms = fs::perms::owner_all) {
    fs::create_directories(root / folder);
    std::ofstream(root / folder / name) << "#!/bin/sh\n";
    fs::permissions(root / folder / name, perms);
    return (root / folder / name).string();
  }
  std::string dir(const std::string& folder) const { return (root / folder).string(); }
};

}  // namespace

TEST(FindBrowser, PrefersEdgeThenChromeThenChromiumWhereverTheyAre) {
  Folders f;
  std::string chromium = f.add("early", "chromium");
  std::string chrome = f.add("late", "google-chrome-stable");
  // The kind of browser outranks the order of folders: Chrome in the second folder beats Chromium
  // in the first.
  EXPECT_EQ(findBrowserAlong(f.dir("early") + ":" + f.dir("late")).value(), chrome);
  std::string edge = f.add("later", "microsoft-edge");
  // The slash ending the last entry must not be doubled in the path found.
  EXPECT_EQ(findBrowserAlong(f.dir("early") + ":" + f.dir("late") + ":" + f.dir("later") + "/").value(), edge);
  EXPECT_EQ(findBrowserAlong(f.dir("early")).value(), chromium);
}

TEST(FindBrowser, SkipsWhatCannotRun) {
  Folders f;
  fs::create_directories(f.root / "folder" / "chromium");
  f.add("plain", "chromium", fs::perms::owner_read | fs::perms::owner_write);
  f.add("here", "chromium");
  auto previous = fs::current_path();
  // The working folder now holds a runnable chromium, which a search through the empty entry or
  // "." would find.
  fs::current_path(f.dir("here"));
  // A folder, a file that is not executable, and the working folder through "", "." and a relative entry.
  auto found = findBrowserAlong(f.dir("folder") + ":" + f.dir("plain") + "::.:here");
  // Restored before the assertion, which may return early, and before the destructor removes that
  // folder.
  fs::current_path(previous);
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error().message, "Microsoft Edge was not found. Orvanta requires the Edge engine");
  EXPECT_FALSE(findBrowserAlong("").has_value());
}
