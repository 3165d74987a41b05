// NSVC open and save through the running program, with a zenity of the test's own first on PATH.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <optional>

#include "common/base64.h"
#include "common/constants.h"
#include "common/files.h"
#include "nsvc_fixture.h"
#include "service_process.h"

namespace fx = nsvc_fixture;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Gives each test its own directory, fake zenity, service process and HTTP client. The tests steer
// the dialog through the file "always" and read the arguments it was given from "args", both
// beside the fake program.
struct NSVCApi : testing::Test {
  void SetUp() override {
    bin = dir.path / "bin";
    fx::fs::create_directories(bin);
    fx::fs::copy_file(FAKE_ZENITY, bin / "zenity");
    // The search along PATH needs an executable file.
    fx::fs::permissions(bin / "zenity", fx::fs::perms::owner_all);
    answerDialog(1);
    // Started only now, when the fake zenity and its answer are in place; its directory comes
    // first in PATH so that it wins over an installed one.
    service.emplace(ServiceProcess::start({}, {{"PATH", bin.string() + ":" + std::getenv("PATH")}, {"DISPLAY", ":99"}}));
    client.emplace("127.0.0.1", service->port);
    // The answer to a save names the path chosen in the dialog, so the request stays open while
    // the dialog runs.
    client->set_read_timeout(60);
  }
  // Every dialog from now on answers with `status`, choosing `path` when it is 0.
  void answerDialog(int status, const std::string& path = "") {
    // Writes "1" or "0 /some/path". The temporary stream closes at the end of the statement, so
    // the answer is on disk before the next request.
    std::ofstream(bin / "always") << status << (path.empty() ? "" : " " + path) << "\n";
  }
  httplib::Result post(const std::string& route, const std::string& body) {
    return client->Post(route, body, "application/json");
  }
  // Uploads the file as base64 and returns the parsed answer. The headers are checked for refusals
  // as well as for successes.
  ordered_json open(const fx::fs::path& file, int expectedStatus = 200) {
    auto bytes = orv::readWholeFile(file.string(), orv::kOpenFileLimit);
    EXPECT_TRUE(bytes);
    auto res = post("/api/nsvc/open", json{{"name", file.filename().string()}, {"content_base64", orv::base64Encode(*bytes)}}.dump());
    EXPECT_TRUE(res);
    // ASSERT macros cannot be used in a function that returns a value, so a failed request leaves
    // here with a null JSON value.
    if (!res) return {};
    EXPECT_EQ(res->status, expectedStatus) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    return ordered_json::parse(res->body);
  }
  std::vector<std::string> sessionFiles(const std::string& token) {
    std::vector<std::string> names;
    // The token names the session's directory. Iteration order is unspecified, so results compare
    // reliably only when one file is expected.
    for (const auto& e : fx::fs::directory_iterator(fx::fs::path(service->cacheHome) / "Orvanta" / "nsvc" / token))
      names.push_back(e.path().filename());
    return names;
  }

  // Members are destroyed in reverse order, so the client and the service go before the directory
  // that holds their files.
  fx::TempDir dir;
  fx::fs::path bin;
  std::optional<ServiceProcess> service;
  std::optional<httplib::Client> client;
};

}  // namespace

TEST_F(NSVCApi, OpensEditsSavesWithBackupAndReopens) {
  auto source = dir.path / "list.db";
  fx::writeDatabase(source);
  auto opened = open(source);
  std::string token = opened["token"];
  auto request = fx::unchangedSaveRequest(opened["snapshot"], token);
  // Replaces the helper's "list.nsvc"; the dialog must then propose "list_V7.nsvc", as checked
  // below.
  request["name"] = "list.db";
  request["services"][0]["name"] = "Das Erste HD";
  request["favorites"] = ordered_json::array({request["favorites"][1], request["favorites"][0]});

  auto target = dir.path / "out" / "saved.nsvc";
  fx::fs::create_directories(target.parent_path());
  answerDialog(0, target.string());
  auto first = post("/api/nsvc/save", request.dump());
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  // The target did not exist yet, so there is no backup to report.
  EXPECT_EQ(json::parse(first->body),
            (json{{"ok", true}, {"path", target.string()}, {"name", "saved.nsvc"}, {"backup_path", ""}}));
  std::ifstream args(bin / "args");
  std::string dialogArgs((std::istreambuf_iterator<char>(args)), {});
  EXPECT_NE(dialogArgs.find("--title=Save NSVC Channel List"), std::string::npos) << dialogArgs;
  EXPECT_NE(dialogArgs.find("list_V7.nsvc"), std::string::npos) << dialogArgs;
  // The save leaves no working file beside the session's original.
  EXPECT_EQ(sessionFiles(token), std::vector<std::string>{"original.nsvc"});

  EXPECT_EQ(fx::rows(target, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"text:ok"}}));
  // The save request does not carry this table, so its rows must survive unchanged, storage
  // classes included.
  EXPECT_EQ(fx::rows(target, "SELECT * FROM receiver_settings"), fx::rows(source, "SELECT * FROM receiver_settings"));
  auto reopened = open(target);
  // The new name is stored with the 0x15 selector in front. The literal is split because D is a
  // hex digit and would join the escape.
  EXPECT_EQ(reopened["snapshot"]["services"][0]["name"]["raw_b64"], orv::base64Encode("\x15" "Das Erste HD"));
  EXPECT_EQ(reopened["snapshot"]["favorites"][0]["name"]["display"], "Group 1");
  // Saving marks each satellite as modified and renumbers them in list order: the stored sort
  // numbers 3 and 5 become 0 and 1.
  EXPECT_EQ(reopened["snapshot"]["satellites"], [&] {
    auto sats = opened["snapshot"]["satellites"];
    for (std::size_t i = 0; i < sats.size(); ++i) {
      sats[i]["modified"] = 1;
      sats[i]["sort_num"] = i;
    }
    return sats;
  }());

  // Saving again over the file keeps the first result as the backup.
  auto firstBytes = orv::readWholeFile(target.string(), orv::kOpenFileLimit);
  // The same token and dialog answer serve again, so a session outlives its first save.
  auto second = post("/api/nsvc/save", request.dump());
  ASSERT_TRUE(second);
  ASSERT_EQ(second->status, 200) << second->body;
  std::string backup = json::parse(second->body)["backup_path"];
  ASSERT_FALSE(backup.empty());
  // The fallbacks differ so that two failed reads cannot compare equal.
  EXPECT_EQ(orv::readWholeFile(backup, orv::kOpenFileLimit).value_or("none"), firstBytes.value_or(""));
}

TEST_F(NSVCApi, CancelLeavesNothingBehind) {
  auto source = dir.path / "list.nsvc";
  fx::writeDatabase(source);
  auto opened = open(source);
  answerDialog(1);
  auto res = post("/api/nsvc/save", fx::unchangedSaveRequest(opened["snapshot"], opened["token"]).dump());
  ASSERT_TRUE(res);
  // Cancelling is a normal outcome, not an HTTP error; the session keeps its original.
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(json::parse(res->body), (json{{"ok", false}, {"cancelled", true}}));
  EXPECT_EQ(sessionFiles(opened["token"]), std::vector<std::string>{"original.nsvc"});
}

TEST_F(NSVCApi, CorruptDatabaseIsRefusedAndTheServiceGoesOn) {
  auto source = dir.path / "list.nsvc";
  fx::writeDatabase(source);
  auto bytes = orv::readWholeFile(source.string(), orv::kOpenFileLimit).value();
  // The first 4096 bytes, one page at SQLite's default size, keep the file header intact. The rest
  // becomes a pattern of low bytes: offset 4096 gets 0xA5, offset 4097 gets 0xA4.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  auto broken = dir.path / "broken.nsvc";
  std::ofstream(broken, std::ios::binary) << bytes;
  auto answer = open(broken, 400);
  EXPECT_EQ(answer["error"], "SQLite query failed: database disk image is malformed");
  EXPECT_EQ(answer["ok"], false);

  // A further request shows that the process still answers after the refusal.
  auto get = client->Get("/api/nsvc/open");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->body, "method not allowed\n");
  // The refused file leaves no session directory. is_empty throws if the parent directory itself
  // is absent.
  EXPECT_TRUE(fx::fs::is_empty(fx::fs::path(service->cacheHome) / "Orvanta" / "nsvc"));
}
