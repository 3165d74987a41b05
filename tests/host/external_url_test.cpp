/*
 * Checks that openExternalURL passes the address to the xdg-open found on PATH and reports an
 * error when there is none. A fake opener records its arguments, and ScopedPath changes PATH for
 * the duration of a call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/desktop.h"
#include "fake_opener.h"

namespace fs = std::filesystem;

namespace {

// PATH as given, for the life of the object.
struct ScopedPath {
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit ScopedPath(const std::string& value) { ::setenv("PATH", value.c_str(), 1); }
  ~ScopedPath() { ::setenv("PATH", saved.c_str(), 1); }
};

}  // namespace

TEST(OpenExternalURL, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  fs::path dir = fs::temp_directory_path() / ("orv-xdg-open-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path seen = installFakeXdgOpen(dir);
  // A shell would expand or split this address at the $(), semicolon, quotes and space.
  const std::string url = "https://velmora.example/get?a=1&b=$(touch x);c='d' e";
  {
    // The old PATH stays behind the fake's folder because its script needs mv.
    ScopedPath path(dir.string() + ":" + std::getenv("PATH"));
    ASSERT_TRUE(orv::openExternalURL(url).has_value());
  }
  // The leading 1 is the argument count.
  EXPECT_EQ(readWhenWritten(seen), "1|" + url + "|");
  fs::remove_all(dir);
}

TEST(OpenExternalURL, FailsOnlyWhenNoHandlerCanStart) {
  fs::path empty = fs::temp_directory_path() / ("orv-no-handler-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  orv::Result<void> opened;
  {
    ScopedPath path(empty.string());
    opened = orv::openExternalURL("https://velmora.example/");
  }
  fs::remove_all(empty);
  ASSERT_FALSE(opened.has_value());
  EXPECT_NE(opened.error().message.find("xdg-open"), std::string::npos);
}
