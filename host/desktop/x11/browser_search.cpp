/*
 * Looks for a browser by joining each known name to each absolute folder of a PATH value and
 * returning the first path that passes the file test.
 */
#include "desktop/x11/browser_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orv::x11 {

namespace {

constexpr std::array kCandidates{"microsoft-edge", "microsoft-edge-stable", "google-chrome",
                                 "google-chrome-stable", "chromium", "chromium-browser"};

bool isExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

Result<std::string> findBrowserAlong(std::string_view pathList) {
  // Names form the outer loop, so preference beats folder order: microsoft-edge in the last folder
  // wins over google-chrome in the first.
  for (std::string_view name : kCandidates) {
    for (std::size_t start = 0; start <= pathList.size();) {
      // Without a further colon, find gives npos and min cuts it to the size. For "/usr/bin:/opt"
      // end is 8, then 13, and start becomes 14, which ends the loop.
      std::size_t end = std::min(pathList.find(':', start), pathList.size());
      std::string_view folder = pathList.substr(start, end - start);
      start = end + 1;
      if (!folder.starts_with('/')) continue;
      std::string path(folder);
      if (!path.ends_with('/')) path += '/';
      path += name;
      if (isExecutableFile(path)) return path;
    }
  }
  return fail("Microsoft Edge was not found. Orvanta requires the Edge engine");
}

Result<std::string> findBrowser() {
  const char* path = std::getenv("PATH");
  return findBrowserAlong(path ? path : "");
}

}  // namespace orv::x11
