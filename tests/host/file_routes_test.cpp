// The open and save routes in the process, with dialogs of the test's own: what the dialogs are
// asked, what the routes answer, and what reaches the disk.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include "common/base64.h"
#include "common/json_reply.h"
#include "common/log.h"
#include "nativefiles.h"
#include "nsvc_fixture.h"

using namespace orv;
namespace fx = nsvc_fixture;

namespace {

// The dialog lambda and the tests share `asked` and `answer`: a test sets `answer` before it
// posts, the route's handler calls the lambda, and the test looks at `asked` once the response is
// back. Both fields must outlive the running service, because the lambda reaches them through
// `this`.
struct FileRoutes : testing::Test {
  fx::TempDir dir;
  std::vector<FileDialogRequest> asked;
  std::optional<std::string> answer;  // the path the next dialog chooses; nullopt cancels
  std::unique_ptr<Service> service;

  void SetUp() override {
    // One lambda stands for both the open and the save dialog, so `asked` lists their requests
    // together in the order they came. It returns `answer` as it is at the time of the call, which
    // lets a test change the choice between two posts.
    auto show = [this](const FileDialogRequest& request) -> Result<std::optional<std::string>> {
      asked.push_back(request);
      return answer;
    };
    auto made = Service::listenLoopback();
    ASSERT_TRUE(made);
    service = std::move(*made);
    // The owner 42 has no window behind it. It is a recognizable number that the tests look for in
    // each recorded request, to show that the route passed the owner on to the dialog.
    registerFileRoutes(*service, FileDialogs{.open = show, .save = show, .owner = [] { return 42ul; }});
    service->start(makeLogger(dir.path / "log"));
  }
  // Stopping here, before the fixture's members are destroyed, keeps a handler from calling the
  // lambda on a fixture that is gone.
  void TearDown() override { service->shutdown(std::chrono::seconds(3)); }

  httplib::Client client() { return httplib::Client("127.0.0.1", service->port()); }
  std::string read(const std::string& name) {
    std::ifstream in(dir.path / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(FileRoutes, OpenShowsTheDialogForTheKindAndAnswersTheChosenFile) {
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the route reads it.
  std::ofstream(dir.path / "fav_list.xml") << "<LIST/>";
  answer = (dir.path / "fav_list.xml").string();
  auto res = client().Post("/api/open-file", R"({"kind":"favorites"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  auto body = json::parse(res->body);
  EXPECT_EQ(body["name"], "fav_list.xml");
  EXPECT_EQ(body["content_base64"], base64Encode("<LIST/>"));
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  // The size is asserted, not just expected, because the lines below index the first element.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Open Velmora Favorites");
  EXPECT_EQ(asked[0].owner, 42ul);
}

TEST_F(FileRoutes, SaveWritesTheChosenFileAndACancelWritesNothing) {
  answer = (dir.path / "out.xml").string();
  auto res = client().Post("/api/save-file", R"({"name":"channel_list.xml","content":"<LIST/>"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(json::parse(res->body)["name"], "out.xml");
  EXPECT_EQ(read("out.xml"), "<LIST/>");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].proposedName, "channel_list.xml");
  EXPECT_EQ(asked[0].owner, 42ul);

  // The second request proposes another name than the first, so a file called other.xml could only
  // come from the cancelled save.
  answer = std::nullopt;
  res = client().Post("/api/save-file", R"({"name":"other.xml","content":"x"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(json::parse(res->body), (json{{"ok", false}, {"cancelled", true}}));
  EXPECT_FALSE(fx::fs::exists(dir.path / "other.xml"));
}

TEST_F(FileRoutes, OtherMethodsAreRefusedWithoutADialog) {
  auto c = client();
  for (const char* path : {"/api/open-file", "/api/save-file"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 405) << path;
  }
  EXPECT_TRUE(asked.empty());
}

}  // namespace
