/*
 * Calls the open and save handlers directly with hand-built requests and checks the status, the
 * JSON answer, the folders left on disk and what reaches the save dialog. A session is a subfolder
 * named by its token, and a save needs the token and snapshot that an earlier open returned. The
 * dialog is a lambda that records its arguments and returns a preset answer, and session age
 * follows a clock member that a test advances. The routing test goes through a loopback server
 * instead, to check refused methods and the Cache-Control header.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "common/base64.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/json_reply.h"
#include "nsvc/handlers.h"
#include "nsvc_fixture.h"

using namespace orv;
namespace fx = nsvc_fixture;
using namespace std::chrono_literals;

namespace {

// The handlers over a store in a temporary folder, with a clock the test moves.
struct NSVCHandlers : testing::Test {
  NSVCHandlers() : store(dir.path / "nsvc", [this] { return clock; }) {}

  httplib::Response post(const std::string& route, const std::string& body) {
    httplib::Request req;
    req.method = "POST";
    req.body = body;
    httplib::Response res;
    if (route == "open") handleNSVCOpen(store, req, res);
    else handleNSVCSave(store, dialog, req, res);
    return res;
  }
  httplib::Response open(const std::string& bytes, const std::string& name = "list.nsvc") {
    return post("open", json{{"name", name}, {"content_base64", base64Encode(bytes)}}.dump());
  }
  std::string fixtureBytes(const fx::Options& options = {}) {
    auto path = dir.path / "fixture.nsvc";
    fx::writeDatabase(path, options);
    auto bytes = readWholeFile(path.string(), orv::kOpenFileLimit);
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }
  // Opens the fixture; the answer as JSON.
  ordered_json openFixture(const fx::Options& options = {}) {
    auto res = open(fixtureBytes(options));
    EXPECT_EQ(res.status, 200) << res.body;
    return ordered_json::parse(res.body);
  }
  // Sorted, because directory order is unspecified. A missing store folder gives an empty list,
  // since directory_iterator would throw on it before the first session exists.
  std::vector<std::string> sessionFolders() {
    std::vector<std::string> names;
    if (fx::fs::exists(dir.path / "nsvc"))
      for (const auto& e : fx::fs::directory_iterator(dir.path / "nsvc")) names.push_back(e.path().filename().string());
    std::ranges::sort(names);
    return names;
  }
  std::vector<std::string> filesIn(const std::string& token) {
    std::vector<std::string> names;
    for (const auto& e : fx::fs::directory_iterator(dir.path / "nsvc" / token)) names.push_back(e.path().filename().string());
    return names;
  }

  // Members are built in the order they are declared: dir and clock stand before store, which is
  // given the path and a way to read the clock.
  fx::TempDir dir;
  std::chrono::system_clock::time_point clock = std::chrono::system_clock::now();
  NSVCSessionStore store;
  std::vector<std::pair<std::string, std::string>> dialogCalls;  // name, bytes
  // Three outcomes can be preset: a saved file with its backup path, an empty optional for a
  // cancelled dialog, or an error.
  Result<std::optional<SavedFile>> dialogAnswer = std::optional<SavedFile>(SavedFile{"/home/u/out.nsvc", "/home/u/b.nsvc"});
  NSVCSaveDialog dialog = [this](std::string_view name, std::string_view data) {
    dialogCalls.emplace_back(name, data);
    return dialogAnswer;
  };
};

// Bytes that pass a check of the SQLite magic but hold no database. The length 16 is spelled out
// because the magic ends in a NUL, at which a plain literal would stop. The size must be at least
// 16, or the result is longer than asked.
std::string withHeader(std::size_t size) {
  std::string bytes(size, '\x01');
  bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
  return bytes;
}

}  // namespace

TEST(NSVCToken, IsThirtySixLowercaseHexDigits) {
  auto a = newNSVCToken();
  auto b = newNSVCToken();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(std::regex_match(*a, std::regex("[0-9a-f]{36}"))) << *a;
  EXPECT_NE(*a, *b);
}

TEST_F(NSVCHandlers, OpenAnswersTokenNameSnapshotAndCounts) {
  auto answer = openFixture();
  std::vector<std::string> keys;
  for (auto it = answer.begin(); it != answer.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"counts", "name", "ok", "snapshot", "token"}));
  EXPECT_EQ(answer["counts"], (ordered_json{{"favorites", 2}, {"satellites", 2}, {"services", 4}, {"transponders", 3}}));
  EXPECT_EQ(answer["name"], "list.nsvc");
  EXPECT_EQ(answer["snapshot"]["services"].size(), 4u);

  std::string token = answer["token"];
  auto folder = dir.path / "nsvc" / token;
#ifndef _WIN32
  // On Windows the folder under LOCALAPPDATA is the user's own: there are no modes to check.
  struct stat st{};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((folder / "original.nsvc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
  // The fixture is written a second time here, so the comparison also relies on writeDatabase
  // giving the same bytes for the same options.
  EXPECT_EQ(readWholeFile((folder / "original.nsvc").string(), orv::kOpenFileLimit).value_or(""), fixtureBytes());
}

TEST_F(NSVCHandlers, OpenCleansTheName) {
  // Either kind of slash ends a folder part. When what is left is blank or a single dot, the
  // default name takes its place.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\lists\\my.nsvc", "my.nsvc"}, {"/home/u/x.db", "x.db"}, {"   ", "channel_list.nsvc"}, {"a/.", "channel_list.nsvc"}};
  auto bytes = fixtureBytes();
  for (const auto& [given, cleaned] : cases) {
    auto res = open(bytes, given);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(json::parse(res.body)["name"], cleaned) << given;
  }
}

TEST_F(NSVCHandlers, OpenRefusals) {
  struct Case {
    std::string body;
    int status;
    std::string error;
  };
  auto body = [](const std::string& bytes) { return json{{"content_base64", base64Encode(bytes)}}.dump(); };
  // The cases reach deeper step by step: JSON shape, base64, the least size of 100 bytes, the
  // magic, then SQLite itself. 99 bytes with a good header fail on size, 100 bytes of x fail on
  // the header, and 100 bytes with a good header get as far as a prepare. The last body is one
  // byte over the limit.
  const Case cases[] = {
      {"", 400, "invalid NSVC open request"},
      {"[1]", 400, "invalid NSVC open request"},
      {R"({"name":5})", 400, "invalid NSVC open request"},
      {R"({"content_base64":"@@@@"})", 400, "the NSVC file is invalid or too large"},
      {body(withHeader(99)), 400, "the NSVC file is invalid or too large"},
      {body(std::string(100, 'x')), 400, "this .nsvc file is not a SQLite channel list"},
      {body(withHeader(100)), 400, "SQLite prepare failed: file is not a database"},
      {std::string(kNSVCOpenBodyLimit + 1, ' '), 400, "invalid NSVC open request"},
  };
  for (const auto& c : cases) {
    auto res = post("open", c.body);
    EXPECT_EQ(res.status, c.status) << c.error;
    EXPECT_EQ(json::parse(res.body), (json{{"ok", false}, {"error", c.error}}));
  }
  EXPECT_TRUE(sessionFolders().empty());
}

TEST_F(NSVCHandlers, BrokenDatabasesAreRefusedWithSQLiteMessages) {
  auto good = fixtureBytes();
  std::string garbage = good;
  // The first 4096 bytes, SQLite's default page size, stay intact, so the file still looks like a
  // database and the damage is met while rows are read: the message says query, not prepare.
  for (std::size_t i = 4096; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
  struct Case {
    std::string bytes;
    std::string error;
  };
  // The cut leaves 904 bytes beyond the first 4096. The third file is sound SQLite that lacks a
  // column the reader asks for.
  const Case cases[] = {
      {good.substr(0, 5000), "SQLite prepare failed: database disk image is malformed"},
      {garbage, "SQLite query failed: database disk image is malformed"},
      {fixtureBytes({.satReserved2 = false}), "SQLite prepare failed: no such column: sat_reserved2"},
  };
  for (const auto& c : cases) {
    auto res = open(c.bytes);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(json::parse(res.body)["error"], c.error);
  }
  EXPECT_TRUE(sessionFolders().empty());  // every work folder was removed
}

TEST_F(NSVCHandlers, RoutesTakePostOnlyAndAreNeverCached) {
  auto service = Service::listenLoopback();
  ASSERT_TRUE(service);
  // The empty deleter lets the routes share a store that the fixture owns. The service is a local,
  // so it is destroyed before the store.
  registerNSVCRoutes(**service, std::shared_ptr<NSVCSessionStore>(&store, [](auto*) {}), dialog);
  Logger& log = makeLogger(dir.path / "log");
  (*service)->start(log);
  httplib::Client c("127.0.0.1", (*service)->port());
  for (const char* path : {"/api/nsvc/open", "/api/nsvc/save"}) {
    for (const auto& res : {c.Get(path), c.Put(path, "{}", "application/json")}) {
      ASSERT_TRUE(res) << path;
      EXPECT_EQ(res->status, 405) << path;
      EXPECT_EQ(res->body, "method not allowed\n");
      EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    }
    auto posted = c.Post(path, "{", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 400);
    EXPECT_EQ(posted->get_header_value("Cache-Control"), "no-store");
  }
  (*service)->shutdown(std::chrono::seconds(3));
  EXPECT_TRUE(dialogCalls.empty());
}

TEST_F(NSVCHandlers, TwoSessionsOfOneFileSaveIndependently) {
  auto first = openFixture();
  auto second = openFixture();
  ASSERT_NE(first["token"], second["token"]);
  EXPECT_EQ(sessionFolders().size(), 2u);
  for (const auto& opened : {first, second}) {
    auto res = post("save", fx::unchangedSaveRequest(opened["snapshot"], opened["token"]).dump());
    EXPECT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(json::parse(res.body),
              (json{{"ok", true}, {"path", "/home/u/out.nsvc"}, {"name", "out.nsvc"}, {"backup_path", "/home/u/b.nsvc"}}));
  }
  ASSERT_EQ(dialogCalls.size(), 2u);
  EXPECT_EQ(dialogCalls[0].second, dialogCalls[1].second);  // same edits, same database
  // The export made for the dialog is gone after the save; the original stays, so the session can
  // be saved again.
  EXPECT_EQ(filesIn(first["token"]), std::vector<std::string>{"original.nsvc"});

  // The bytes handed to the dialog are the edited database.
  auto saved = dir.path / "saved.nsvc";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // fx::rows opens it.
  std::ofstream(saved, std::ios::binary) << dialogCalls[0].second;
  EXPECT_EQ(fx::rows(saved, "SELECT COUNT(*) FROM _svcInfo"), (std::vector<std::vector<std::string>>{{"int:4"}}));
}

TEST_F(NSVCHandlers, SaveSuggestsAName) {
  auto opened = openFixture();
  auto request = fx::unchangedSaveRequest(opened["snapshot"], opened["token"]);
  // An .nsvc ending counts in upper case too and is kept as typed, while outer spaces and folders
  // are cut off. Another ending or an empty name leads to list_V7.nsvc here.
  const std::pair<std::string, std::string> cases[] = {
      {"Home.NSVC", "Home.NSVC"}, {"  /x/y/ok.nsvc ", "ok.nsvc"}, {"list.db", "list_V7.nsvc"}, {"", "list_V7.nsvc"}};
  for (const auto& [name, suggested] : cases) {
    request["name"] = name;
    auto res = post("save", request.dump());
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(dialogCalls.back().first, suggested) << name;
  }
}

TEST_F(NSVCHandlers, SaveOutcomes) {
  auto opened = openFixture();
  std::string token = opened["token"];
  auto request = fx::unchangedSaveRequest(opened["snapshot"], "  " + token + " ");

  // Cancelling is no error: the status stays 200 and the answer has cancelled in place of a
  // message.
  dialogAnswer = std::optional<SavedFile>();
  auto cancelled = post("save", request.dump());
  EXPECT_EQ(cancelled.status, 200);
  EXPECT_EQ(json::parse(cancelled.body), (json{{"ok", false}, {"cancelled", true}}));
  EXPECT_EQ(filesIn(token), std::vector<std::string>{"original.nsvc"});

  dialogAnswer = fail("cannot save out.nsvc safely: atomic replacement failed: permission denied");
  auto failed = post("save", request.dump());
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(json::parse(failed.body)["error"], "cannot save out.nsvc safely: atomic replacement failed: permission denied");

  // A request that cannot be built is answered with 400 and stops before the dialog, so the count
  // of calls below stays at the two made above.
  request["satellites"] = ordered_json::array();
  auto refused = post("save", request.dump());
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(json::parse(refused.body)["error"], "NSVC export requires at least one satellite");
  EXPECT_EQ(filesIn(token), std::vector<std::string>{"original.nsvc"});
  EXPECT_EQ(dialogCalls.size(), 2u);

  struct Case {
    std::string body;
    std::string error;
  };
  // An empty body decodes to a request with an empty token, so it fails at the session lookup and
  // not as a bad request. The last body is a valid empty object padded to two bytes over the
  // limit, so its size alone is the reason.
  const Case cases[] = {
      {"", "the NSVC editing session expired; reopen the original file"},
      {R"({"token":"0000"})", "the NSVC editing session expired; reopen the original file"},
      {R"({"token":1})", "invalid NSVC save request"},
      {"{" + std::string(kNSVCSaveBodyLimit, ' ') + "}", "invalid NSVC save request"},
  };
  for (const auto& c : cases) {
    auto res = post("save", c.body);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(json::parse(res.body)["error"], c.error);
  }
}

// Ages at the last open, with the limit at 12 hours: the first session is 12 h and 1 s old and
// goes, the second is 6 h and 1 s, the third 1 s, so two folders remain.
TEST_F(NSVCHandlers, SessionsExpireAfterTwelveHoursAtTheNextOpen) {
  auto old = openFixture();
  clock += 6h;
  auto younger = openFixture();
  clock += 6h;
  openFixture();  // exactly 12 hours: the first session stays
  EXPECT_EQ(sessionFolders().size(), 3u);

  clock += 1s;
  auto res = open("");  // even a refused open sweeps first
  EXPECT_EQ(res.status, 400);
  auto folders = sessionFolders();
  EXPECT_EQ(folders.size(), 2u);
  EXPECT_FALSE(fx::fs::exists(dir.path / "nsvc" / std::string(old["token"])));

  auto expired = post("save", fx::unchangedSaveRequest(old["snapshot"], old["token"]).dump());
  EXPECT_EQ(expired.status, 400);
  EXPECT_EQ(json::parse(expired.body)["error"], "the NSVC editing session expired; reopen the original file");
  auto alive = post("save", fx::unchangedSaveRequest(younger["snapshot"], younger["token"]).dump());
  EXPECT_EQ(alive.status, 200) << alive.body;
}
