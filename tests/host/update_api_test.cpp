// The update routes of the running program: methods, and the download page handed to the
// desktop's opener, here an xdg-open of the test's own first on PATH.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>

#include "fake_opener.h"
#include "service_process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

TEST(UpdateApi, TheApprovedDownloadPageGoesToTheDesktopsOpener) {
  TempDir dir;
  fs::path seen = installFakeXdgOpen(dir.path);
  auto sp = ServiceProcess::start({}, {{"PATH", dir.path.string() + ":" + std::getenv("PATH")}});
  httplib::Client client("127.0.0.1", sp.port);

  // A browser would open elsewhere.example for the second; the others carry a user or a port.
  for (const char* url : {"https://elsewhere.example/", R"(https://elsewhere.example\\@www.velmora.example/)",
                          "https://user:pw@www.velmora.example/", "https://www.velmora.example:8443/"}) {
    auto refused = client.Post("/api/update/open", std::string(R"({"url":")") + url + "\"}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << url;
    EXPECT_EQ(refused->body, R"({"error":"update URL is not approved","ok":false})" "\n") << url;
  }
  auto opened = client.Post("/api/update/open", R"({"url":"https://www.velmora.example/get?v=7.0.17"})", "application/json");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status, 200);
  EXPECT_EQ(opened->body, "{\"ok\":true}\n");
  EXPECT_EQ(readWhenWritten(seen), "1|https://www.velmora.example/get?v=7.0.17|");
}

TEST(UpdateApi, EachRouteTakesItsOwnMethodAndBodyLimit) {
  auto sp = ServiceProcess::start();
  httplib::Client client("127.0.0.1", sp.port);
  auto postCheck = client.Post("/api/update/check", "", "application/json");
  ASSERT_TRUE(postCheck);
  EXPECT_EQ(postCheck->status, 405);
  EXPECT_EQ(postCheck->body, "method not allowed\n");
  EXPECT_EQ(postCheck->get_header_value("Cache-Control"), "no-store");
  auto getOpen = client.Get("/api/update/open");
  ASSERT_TRUE(getOpen);
  EXPECT_EQ(getOpen->status, 405);
  std::string big = R"({"url":"https://velmora.example/)" + std::string(4096, 'a') + "\"}";
  auto tooLarge = client.Post("/api/update/open", big, "application/json");
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
  EXPECT_EQ(tooLarge->body, R"({"error":"invalid update URL","ok":false})" "\n");
}
