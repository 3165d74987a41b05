// The open and save routes of the running program, with a zenity of the test's own first on PATH.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/base64.h"
#include "service_process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {


// `body` is a discarded value when the answer is not JSON, as with the plain text of a 405. Tests
// that compare exact bytes use `raw`. A status of 0 means that no answer came at all.
struct Answer {
  int status = 0;
  json body;
  std::string raw;
  std::string cacheControl;
};

// A file that is missing or cannot be opened reads as an empty string. The wait for the dialog's
// process number and the check that it has gone both depend on this.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Creates the missing parent folders, and replaces the old content if the file exists. The stream
// closes before the function returns, so the program under test sees all the bytes.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Looks only at the folder itself, not below it, and the folder must exist, or the iterator
// throws. An empty list after a save shows that no half-written file stayed behind.
std::vector<std::string> temporaryFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(".orv-save-")) found.push_back(e.path().string());
  return found;
}

// Each test has a folder of its own with a home, a place for files and a `bin` that holds the fake
// zenity. Test and fake talk through files in `bin`: the test leaves the next answers there, and
// the fake leaves its arguments and questions. `start` is not part of `SetUp`, so a test can first
// prepare mounts, signals or the display that the program will inherit.
class NativeFilesApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` writes the final name into this buffer, so it has to be an array and not a pointer
    // to the literal.
    char tmpl[] = "/tmp/orv-nativefiles-XXXXXX";
    root = ::mkdtemp(tmpl);
    home = root / "home";
    files = root / "files";
    bin = root / "bin";
    fs::create_directories(home);
    fs::create_directories(files);
    fs::create_directories(bin);
    fs::copy_file(FAKE_ZENITY, bin / "zenity");
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    // Cancelling is the default, so a dialog that a test did not plan for ends at once and chooses
    // nothing.
    answerDialog(1);
  }

  void TearDown() override {
    // The program goes first, so it is no longer using the folder when the folder is removed.
    service.reset();
    fs::remove_all(root);
  }

  // PATH holds only the fake, so removing it leaves no zenity at all. The display is never
  // opened: the fake stands for the dialog.
  void start(const std::string& display = ":99") {
    // `emplace` also replaces a program from an earlier call. WAYLAND_DISPLAY is set to empty, so
    // a desktop session around the test run does not count as a display.
    service.emplace(ServiceProcess::start(
        {}, {{"PATH", bin.string()}, {"HOME", home.string()}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}}));
  }

  // Every dialog from now on answers with `status`, choosing `path` when it is 0.
  void answerDialog(int status, const std::string& path = "") {
    // The line is the status, then a space and the path if there is one: "0 /tmp/x/a.xml" chooses,
    // "1" cancels.
    writeFile(bin / "always", std::to_string(status) + (path.empty() ? "" : " " + path) + "\n");
    // Removes what earlier dialogs left, so `dialogShown` and `dialogArgs` speak only of dialogs
    // after this call. It also removes "answers" and "errors", so a test that wants those must
    // write them after this call.
    for (const char* file : {"answers", "args", "question", "errors"}) fs::remove(bin / file);
  }

  bool dialogShown() const { return fs::exists(bin / "args"); }

  std::vector<std::string> dialogArgs() const {
    std::vector<std::string> args;
    std::string raw = readFile(bin / "args");
    for (std::size_t at = 0; at < raw.size();) {
      // Arguments are separated by NUL because a title or a path may hold spaces or line breaks.
      // The last one needs its NUL too, since `end + 1` is where the next search starts.
      auto end = raw.find('\0', at);
      args.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
    return args;
  }

  // The value of the dialog's "--name=" argument, or nullopt.
  std::optional<std::string> dialogArg(const std::string& name) const {
    // The "=" is part of the comparison, so "--title" does not match a longer option that starts
    // the same way. An option without a value is not found here; tests look for it in
    // `dialogArgs`.
    for (const auto& a : dialogArgs())
      if (a.starts_with(name + "=")) return a.substr(name.size() + 1);
    return std::nullopt;
  }

  Answer call(const std::string& route, const std::string& body, const std::string& method = "POST") const {
    httplib::Client c("127.0.0.1", service->port);
    // The limits are wide because some tests send bodies of more than 100 MB, which take a while
    // to travel and decode.
    c.set_read_timeout(120, 0);
    c.set_write_timeout(120, 0);
    auto r = method == "POST" ? c.Post(route, body, "application/json") : c.Get(route);
    EXPECT_TRUE(r) << route;
    // Without an answer the test has already failed, and an `Answer` with status 0 lets the
    // remaining checks run without touching an empty result.
    if (!r) return {};
    Answer a{r->status, json::parse(r->body, nullptr, false), r->body, r->get_header_value("Cache-Control")};
    return a;
  }

  Answer postOpen(const std::string& body = "") const { return call("/api/open-file", body); }
  Answer postSave(const json& body) const { return call("/api/save-file", body.dump()); }

  // The folder the last dialog started in, from its proposed file name.
  std::string startFolder() const {
    auto filename = dialogArg("--filename");
    if (!filename) return "";
    // Cuts at the last slash: "/tmp/x/home/list.xml" gives "/tmp/x/home".
    return filename->substr(0, filename->rfind('/'));
  }

  fs::path root, home, files, bin;
  std::optional<ServiceProcess> service;
};

TEST_F(NativeFilesApi, OpenSendsTheChosenFile) {
  start();
  // The kind is trimmed and compared without case, an empty body and {} both mean the channel
  // list, and unknown fields are ignored. The contents include an empty file, a NUL and a byte
  // order mark in mid-text, because the bytes must come back unchanged.
  struct Case {
    std::string body, bytes, title;
  } cases[] = {
      {R"({"kind":" Favorites "})", "<LIST>\xEF\xBB\xBF</LIST>", "Open Velmora Favorites"},
      {"", "", "Open Velmora Channel List"},
      {"{}", std::string("\0\x01\xFF", 3), "Open Velmora Channel List"},
      {R"({"KIND":"channel","other":1})", "x", "Open Velmora Channel List"},
  };
  for (const auto& c : cases) {
    // The space in the name shows that the path survives the way from the dialog's output to the
    // answer whole.
    fs::path chosen = files / "lists" / "my list.xml";
    writeFile(chosen, c.bytes);
    answerDialog(0, chosen.string());
    auto a = postOpen(c.body);
    EXPECT_EQ(a.status, 200) << c.body << a.raw;
    EXPECT_EQ(a.cacheControl, "no-store");
    EXPECT_EQ(a.body["ok"], true);
    EXPECT_EQ(a.body["name"], "my list.xml");
    EXPECT_EQ(a.body["path"], chosen.string());
    EXPECT_EQ(a.body["size"], c.bytes.size());
    EXPECT_EQ(a.body["content_base64"], orv::base64Encode(c.bytes));
    EXPECT_EQ(dialogArg("--title"), c.title) << c.body;
    EXPECT_FALSE(dialogArg("--attach")) << "no window to attach to";
  }
}

TEST_F(NativeFilesApi, OpenRefusesWhatIsNotAReadableFileWithinTheLimit) {
  start();
  fs::create_directories(files / "folder.xml");
  writeFile(files / "big.xml", "");
  // 134217729 is 128 * 1024 * 1024 + 1, one byte over the limit.
  fs::resize_file(files / "big.xml", 134217729);  // sparse: nothing is written
  // A FIFO without a writer would block an open that waits for one.
  ASSERT_EQ(::mkfifo((files / "fifo.xml").c_str(), 0600), 0);
  // Except for the last case the dialog succeeds, and it is the chosen path that is refused. In
  // the last one the dialog itself ends with status 5, which the message gives in hexadecimal.
  struct Case {
    int dialogStatus;
    std::string chosen, error;
  } cases[] = {
      {0, (files / "folder.xml").string(), "select a channel-list file, not a folder"},
      {0, (files / "big.xml").string(), "the selected file is larger than 128 MB"},
      {0, (files / "missing.xml").string(),
       "cannot access selected file: open " + (files / "missing.xml").string() + ": no such file or directory"},
      {0, "/dev/zero", "select a channel-list file, not a device, pipe or socket"},
      {0, (files / "fifo.xml").string(), "select a channel-list file, not a device, pipe or socket"},
      {5, "", "file dialog error: 0x5"},
  };
  for (const auto& c : cases) {
    answerDialog(c.dialogStatus, c.chosen);
    auto a = postOpen();
    EXPECT_EQ(a.status, 400) << c.chosen;
    EXPECT_EQ(a.body, json({{"ok", false}, {"error", c.error}})) << a.raw;
  }
  // None of them is remembered: the next dialog starts at home as the first did.
  answerDialog(1);
  postOpen();
  EXPECT_EQ(startFolder(), home.string());
}

TEST_F(NativeFilesApi, CancelIsQuietOnBothRoutes) {
  start();
  for (const auto& route : {"/api/open-file", "/api/save-file"}) {
    // Status 1 is the cancel button; an empty choice counts the same.
    for (const auto& [status, path] : {std::pair{1, std::string()}, {0, std::string()}, {0, std::string(" ")}}) {
      answerDialog(status, path);
      // One body serves both routes: the open route ignores "content", and the save route needs no
      // name to show its dialog.
      auto a = call(route, R"({"content":"x"})");
      EXPECT_EQ(a.status, 200) << route;
      EXPECT_EQ(a.raw, "{\"cancelled\":true,\"ok\":false}\n") << route;
      EXPECT_TRUE(dialogShown());
    }
  }
  // No save got as far as creating a file, not even a temporary one.
  EXPECT_TRUE(fs::is_empty(files));
}

TEST_F(NativeFilesApi, DialogFailuresAndAMissingZenity) {
  start();
  // A status that is neither 0 nor 1 is a failure, not a cancel. The open route reports it with
  // 400, the save route with 500.
  answerDialog(3);
  EXPECT_EQ(postOpen().body["error"], "file dialog error: 0x3");
  auto saved = postSave({{"name", "a.xml"}, {"content", "x"}});
  EXPECT_EQ(saved.status, 500);
  EXPECT_EQ(saved.body["error"], "file dialog error: 0x3");

  // The program is already running, so this also shows that zenity is looked up for each dialog
  // and not once at the start.
  fs::remove(bin / "zenity");
  auto opened = postOpen();
  EXPECT_EQ(opened.status, 400);
  EXPECT_TRUE(opened.body["error"].get<std::string>().starts_with("file dialog error: cannot run the file dialog: zenity"))
      << opened.raw;
  saved = postSave({{"name", "a.xml"}, {"content", "x"}});
  EXPECT_EQ(saved.status, 500);
  EXPECT_TRUE(saved.body["error"].get<std::string>().starts_with("file dialog error: cannot run the file dialog: zenity"))
      << saved.raw;
}

TEST_F(NativeFilesApi, MalformedRequestsNeverShowADialog) {
  start();
  // The body comes to 5001 bytes: 9 before the letters, 4990 letters and 2 after them. It is
  // well-formed JSON, so the 413 is about its length alone.
  std::string longKind = R"({"kind":")" + std::string(4990, 'a') + R"("})";
  struct Case {
    std::string route, method, body;
    int status;
    std::string answer;
  } cases[] = {
      {"/api/open-file", "POST", longKind, 413, R"({"error":"invalid open request","ok":false})"},
      {"/api/open-file", "POST", R"({"kind":5})", 400, R"({"error":"invalid open request","ok":false})"},
      {"/api/open-file", "POST", "[]", 400, R"({"error":"invalid open request","ok":false})"},
      {"/api/open-file", "POST", "kind=fav", 400, R"({"error":"invalid open request","ok":false})"},
      {"/api/open-file", "GET", "", 405, "method not allowed"},
      {"/api/save-file", "POST", "", 400, R"({"error":"invalid save request","ok":false})"},
      {"/api/save-file", "POST", "{", 400, R"({"error":"invalid save request","ok":false})"},
      {"/api/save-file", "POST", R"({"name":1})", 400, R"({"error":"invalid save request","ok":false})"},
      {"/api/save-file", "POST", R"({"backup":"yes"})", 400, R"({"error":"invalid save request","ok":false})"},
      {"/api/save-file", "POST", R"({"content_base64":"QUJD$"})", 400,
       R"({"error":"invalid binary save content","ok":false})"},
      {"/api/save-file", "GET", "", 405, "method not allowed"},
  };
  for (const auto& c : cases) {
    auto a = call(c.route, c.body, c.method);
    EXPECT_EQ(a.status, c.status) << c.route << " " << c.body.substr(0, 40);
    EXPECT_EQ(a.raw, c.answer + "\n") << c.route << " " << c.body.substr(0, 40);
    // No `answerDialog` call comes between the cases, so a dialog shown by any of them would stay
    // on record and fail this check.
    EXPECT_FALSE(dialogShown()) << c.route << " " << c.body.substr(0, 40);
  }
  EXPECT_EQ(call("/api/open-file", "", "GET").cacheControl, "no-store");
}

TEST_F(NativeFilesApi, ContentOverTheLimitIsTooLargeWhetherTextOrBase64) {
  start();
  // This is 96 * 1024 * 1024 bytes, counted after decoding. In base64 the same content takes
  // 134217728 characters and must still be accepted.
  const std::size_t limit = 100663296;
  struct Case {
    const char* name;
    std::size_t size;
    bool base64;
    int status;
    std::string error;  // empty: the dialog is shown (and cancelled)
  } cases[] = {
      {"text one byte over", limit + 1, false, 413, "save content is too large"},
      {"base64 one byte over", limit + 1, true, 413, "save content is too large"},
      {"base64 of exactly the limit", limit, true, 200, ""},
  };
  for (const auto& c : cases) {
    // Clears the record of the last dialog, so that the check on `dialogShown` belongs to this
    // case.
    answerDialog(1);
    std::string body = json{{"name", "big.bin"}, {c.base64 ? "content_base64" : "content",
                                                  c.base64 ? orv::base64Encode(std::string(c.size, 'a')) : std::string(c.size, 'a')}}
                           .dump();
    auto a = call("/api/save-file", body);
    EXPECT_EQ(a.status, c.status) << c.name;
    // A cancelled save has no "error" field and gives "" here, which matches the empty text in the
    // table.
    EXPECT_EQ(a.body.value("error", ""), c.error) << c.name;
    EXPECT_EQ(dialogShown(), c.error.empty()) << c.name;
  }
}

TEST_F(NativeFilesApi, SaveWritesTheChosenFile) {
  start();
  fs::path out = files / "out";
  std::string large(100'000, '\0');
  // 7 and 256 have no common factor, so the low byte runs through all 256 values before it
  // repeats. Any byte that the decoding or writing changes will show.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
  // `chosen` is the name the dialog returns and `savedName` the file that must exist afterwards.
  // They differ when the choice has no extension: "export" becomes "export.chl" because the
  // proposed name was "my list.chl". The proposed name keeps only the last part of a Windows path,
  // and a default name takes the place of an empty one.
  struct Case {
    json request;
    std::string chosen, savedName, bytes, title, proposed;
  } cases[] = {
      // a whole list, far beyond any short-string buffer
      {{{"name", "list.bin"}, {"content_base64", orv::base64Encode(large)}}, "list.bin", "list.bin", large,
       "Save Velmora CHL/BIN Channel List", "list.bin"},
      {{{"name", "channel_list.xml"}, {"content", "<LIST/>\n"}}, "channel_list.xml", "channel_list.xml", "<LIST/>\n",
       "Save Velmora XML", "channel_list.xml"},
      // base64 wins over content; its line breaks are skipped
      {{{"name", "C:\\x\\my list.chl"}, {"content", "text"}, {"content_base64", " AAEC\r\n/w== "}}, "export",
       "export.chl", std::string("\0\x01\x02\xFF", 4), "Save Velmora CHL/BIN Channel List", "my list.chl"},
      // blank base64 leaves the text
      {{{"name", "favorites"}, {"content", "fav"}, {"content_base64", "  "}}, "favorites", "favorites.xml", "fav",
       "Save Velmora XML", "favorites.xml"},
      {{{"name", ""}}, "empty.xml", "empty.xml", "", "Save Velmora XML", "velmora_channel_list.xml"},
  };
  for (const auto& c : cases) {
    fs::create_directories(out);
    answerDialog(0, (out / c.chosen).string());
    auto a = postSave(c.request);
    fs::path saved = out / c.savedName;
    EXPECT_EQ(a.status, 200) << a.raw;
    EXPECT_EQ(a.body, json({{"ok", true}, {"path", saved.string()}, {"name", c.savedName}, {"backup_path", ""}}));
    EXPECT_EQ(readFile(saved), c.bytes) << c.savedName;
    EXPECT_EQ(dialogArg("--title"), c.title);
    EXPECT_TRUE(dialogArg("--filename").value_or("").ends_with("/" + c.proposed)) << c.proposed;
    auto args = dialogArgs();
    // This option makes zenity itself ask before it returns the name of an existing file.
    EXPECT_NE(std::ranges::find(args, "--confirm-overwrite"), args.end());
    EXPECT_TRUE(temporaryFiles(out).empty());
  }
}

TEST_F(NativeFilesApi, ALargeSavePeaksAtAboutTwiceItsSize) {
  start();
  std::string bytes(64 << 20, '\0');
  // Puts the page number, cut to one byte, at the start of every 4096-byte page: page 1 gets 1,
  // page 256 gets 0 again. Blocks that were swapped or lost would mostly no longer match.
  for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i >> 12);
  std::string body = json{{"name", "big.bin"}, {"content_base64", orv::base64Encode(bytes)}}.dump();
  fs::path target = files / "big.bin";
  answerDialog(0, target.string());
  // The peak never falls, so it is read before the request, and the difference is what this one
  // save added to it.
  long long before = service->peakResidentBytes();
  auto a = call("/api/save-file", body);
  ASSERT_EQ(a.status, 200) << a.raw;
  EXPECT_EQ(fs::file_size(target), bytes.size());
  // Compared inside `EXPECT_TRUE` so that a mismatch does not print 64 MB twice.
  EXPECT_TRUE(readFile(target) == bytes);
  long long grown = service->peakResidentBytes() - before;
  // The bound is two and a half times the body, which has 89478488 characters of base64 and a
  // little JSON around them. One more full copy of the content would pass it.
  EXPECT_LT(grown, static_cast<long long>(body.size()) * 5 / 2) << "peak grew by " << grown << " for a body of " << body.size();
}

TEST_F(NativeFilesApi, SaveKeepsABackupNamedWithTheExtensionsOwnCase) {
  start();
  fs::path target = files / "out" / "list.XML";
  writeFile(target, "old bytes");
  answerDialog(0, target.string());
  auto a = postSave({{"name", "list.XML"}, {"content", "new"}, {"backup", true}});
  ASSERT_EQ(a.status, 200) << a.raw;
  std::string backup = a.body["backup_path"];
  // The name gets "_backup_", the date and the time before the extension, and ".XML" must keep its
  // capitals.
  EXPECT_TRUE(std::regex_match(backup, std::regex(".*/out/list_backup_[0-9]{8}-[0-9]{6}\\.XML"))) << backup;
  EXPECT_EQ(readFile(backup), "old bytes");
  // The backup and the newly written target must have the same permissions, so replacing the file
  // does not change who may read it.
  EXPECT_EQ(fs::status(backup).permissions(), fs::status(target).permissions());
  EXPECT_EQ(readFile(target), "new");

  // Nothing to back up: the save goes on without one.
  fs::path fresh = files / "out" / "fresh.xml";
  answerDialog(0, fresh.string());
  a = postSave({{"name", "fresh.xml"}, {"content", "first"}, {"backup", true}});
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body["backup_path"], "");
  EXPECT_EQ(readFile(fresh), "first");
}

// A backup that was asked for and cannot be made stops the save: the old file would be lost for good.
TEST_F(NativeFilesApi, ABackupThatCannotBeMadeStopsTheSave) {
  // The file size limit stands for a full disk; an ignored SIGXFSZ is inherited.
  std::signal(SIGXFSZ, SIG_IGN);
  start();
  // The program keeps the ignored signal it inherited, while the test's own process goes back to
  // the default.
  std::signal(SIGXFSZ, SIG_DFL);
  const fs::path out = files / "out";
  // 128 KB is twice the limit of the first case, so the copy fails half-way. The new content has 3
  // bytes and would fit, so the error can only come from the backup.
  const std::string old(128 << 10, 'o');
  // The name itself has 244 bytes and is allowed. With "_backup_" (8) and the time stamp (15) the
  // backup's name would have 267.
  const std::string longName = std::string(240, 'n') + ".xml";  // its backup's name passes 255 bytes
  struct Case {
    std::string what, name;
    rlim_t fileSizeLimit;
    std::string reason;  // a pattern
  } cases[] = {
      {"the copy passes the file size limit", "list.xml", 65536,
       "write temporary file in " + out.string() + ": file too large"},
      {"the backup's name is too long for the folder", longName, RLIM_INFINITY,
       "create " + out.string() + "/n{240}_backup_[0-9]{8}-[0-9]{6}\\.xml: file name too long"},
  };
  for (const auto& c : cases) {
    // Starts each case with an empty folder, because the number of files in it is checked at the
    // end.
    fs::remove_all(out);
    const fs::path target = out / c.name;
    writeFile(target, old);
    rlimit limit{c.fileSizeLimit, RLIM_INFINITY};  // the soft limit alone, so the next case may lift it
    // Sets the limit on the program that is already running, without touching the test's own
    // process.
    ASSERT_EQ(::prlimit(service->pid, RLIMIT_FSIZE, &limit, nullptr), 0);
    answerDialog(0, target.string());
    auto a = postSave({{"name", c.name}, {"content", "new"}, {"backup", true}});
    EXPECT_EQ(a.status, 500) << c.what;
    EXPECT_EQ(a.body["ok"], false) << c.what;
    std::string error = a.body.value("error", "");
    EXPECT_TRUE(std::regex_match(error, std::regex("cannot save " + c.name + " safely: backup copy failed: " + c.reason)))
        << c.what << ": " << error;
    EXPECT_EQ(readFile(target), old) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << c.what << ": only the old file";
  }
  answerDialog(1);
  postSave({{"name", "x.xml"}});
  EXPECT_EQ(startFolder(), home.string()) << "a stopped save is not remembered";
}

TEST_F(NativeFilesApi, DialogsStartInTheRememberedFolders) {
  start();
  fs::path lists = files / "lists", out = files / "out", other = files / "other", downloads = home / "Downloads";
  writeFile(lists / "a.xml", "a");
  writeFile(other / "b.xml", "b");
  fs::create_directories(out);
  // Cancelling leaves the remembered folders as they are, so this can be called between any two
  // steps to ask where an open would start.
  auto openAndCancel = [&] {
    answerDialog(1);
    postOpen();
    return startFolder();
  };
  // Returns the folder the dialog started in, not the one it saved to: that folder was settled
  // before the choice was made. An empty path cancels, which makes the call a plain question.
  auto saveTo = [&](const fs::path& chosen) {
    answerDialog(chosen.empty() ? 1 : 0, chosen.string());
    postSave({{"name", "c.xml"}, {"content", "c"}});
    return startFolder();
  };

  EXPECT_EQ(openAndCancel(), home.string());
  // The folder is made while the program runs, so the next dialog shows that Downloads is looked
  // for each time.
  fs::create_directories(downloads);
  EXPECT_EQ(openAndCancel(), downloads.string());
  EXPECT_EQ(saveTo({}), downloads.string()) << "the first save starts where an open would";

  answerDialog(0, (lists / "a.xml").string());
  ASSERT_EQ(postOpen().status, 200);
  EXPECT_EQ(openAndCancel(), lists.string());
  // There is no saved folder yet, so this dialog starts where the last file was opened. Its
  // success then makes `out` the folder for later saves.
  EXPECT_EQ(saveTo(out / "c.xml"), lists.string());

  answerDialog(0, (other / "b.xml").string());
  ASSERT_EQ(postOpen().status, 200);
  EXPECT_EQ(saveTo({}), out.string()) << "a later open does not move the save folder";

  fs::remove_all(out);
  // With `out` gone the save falls back to the folder of the last open. Once that is gone too,
  // both dialogs are back at Downloads.
  EXPECT_EQ(saveTo({}), other.string());
  fs::remove_all(other);
  EXPECT_EQ(openAndCancel(), downloads.string());
  EXPECT_EQ(saveTo({}), downloads.string());
}

TEST_F(NativeFilesApi, RefusedRenameLeavesTheTargetAndNoTemporaryFile) {
  start();
  fs::path out = files / "out", target = out / "target.xml";
  // Writing a file below it makes target.xml a folder with content, which a rename cannot replace
  // with a file.
  writeFile(target / "inside", "kept");
  answerDialog(0, target.string());
  auto a = postSave({{"name", "target.xml"}, {"content", "new"}, {"backup", true}});
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.body, json({{"ok", false}, {"error", "cannot save target.xml safely: atomic replacement failed: is a directory"}}));
  EXPECT_EQ(readFile(target / "inside"), "kept");
  EXPECT_TRUE(temporaryFiles(out).empty());
  // The one entry is the folder itself. A backup was asked for, but only a file is ever copied.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << "no backup of a folder";

  answerDialog(1);
  postSave({{"name", "x.xml"}});
  EXPECT_EQ(startFolder(), home.string()) << "a failed save is not remembered";
}

TEST_F(NativeFilesApi, ReadOnlyFolderLeavesTheOldFile) {
  // A read-only mount is used instead of permission bits, because those do not stop a process that
  // runs as root.
  fs::path ro = files / "ro", target = ro / "list.xml";
  writeFile(target, "old");
  // A private mount namespace keeps the read-only view to this test and the program it starts.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot make a read-only bind mount here";
  // The bind mount has to exist first: the kernel ignores the read-only flag while binding and
  // takes it only in a second, remounting call.
  bool readOnly = ::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  if (!readOnly) {
    ::umount2(ro.c_str(), MNT_DETACH);
    // Making mounts needs rights that a build machine may not give, so the test is skipped there
    // and not failed.
    GTEST_SKIP() << "cannot make a read-only bind mount here";
  }
  // Started only now, because a new process takes over the mount namespace of the one that starts
  // it.
  start();
  answerDialog(0, target.string());
  auto a = postSave({{"name", "list.xml"}, {"content", "new"}, {"backup", true}});
  // The program ends before the unmount so that it does not keep the mount busy. The checks come
  // after both, so a failed one cannot leave the mount in the way of `TearDown`.
  service.reset();
  ::umount2(ro.c_str(), MNT_DETACH);

  EXPECT_EQ(a.status, 500);
  // The backup is the first thing a save writes, so it is the step that meets the read-only
  // folder.
  EXPECT_EQ(a.body["error"],
            "cannot save list.xml safely: backup copy failed: create temporary file in " + ro.string() +
                ": read-only file system");
  EXPECT_EQ(a.body["ok"], false);
  EXPECT_EQ(readFile(target), "old");
  EXPECT_TRUE(temporaryFiles(ro).empty());
}

TEST_F(NativeFilesApi, FailedWriteRemovesTheTemporaryFile) {
  fs::path out = files / "out", target = out / "big.xml";
  writeFile(target, "old");
  // A file size limit makes writing fail part-way with EFBIG; an ignored SIGXFSZ is inherited.
  std::signal(SIGXFSZ, SIG_IGN);
  // Must run while the signal is ignored. With the default action, passing the limit would kill
  // the program instead of making the write fail.
  start();
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit limit{65536, 65536};
  ASSERT_EQ(::prlimit(service->pid, RLIMIT_FSIZE, &limit, nullptr), 0);

  answerDialog(0, target.string());
  // 1 MB against a limit of 64 KB. No backup is asked for, so the write that fails is that of the
  // new content.
  auto a = postSave({{"name", "big.xml"}, {"content", std::string(1 << 20, 'x')}});
  EXPECT_EQ(a.status, 500);
  std::string error = a.body["error"];
  EXPECT_TRUE(std::regex_match(error, std::regex("cannot save big\\.xml safely: write temporary file in .*/out: file too large")))
      << error;
  // The new bytes go to a temporary file first, and the target is replaced only when that is
  // complete. A write that breaks off therefore leaves the old file as it was.
  EXPECT_EQ(readFile(target), "old");
  EXPECT_TRUE(temporaryFiles(out).empty());
}

TEST_F(NativeFilesApi, SaveMessagesSayWhatIsWrongWithTheChosenName) {
  start();
  writeFile(files / "plain", "a file");
  // In the first case a plain file stands where a folder is needed. The other two paths end in a
  // slash and have no file name to save under.
  struct Case {
    std::string chosen, error;
  } cases[] = {
      {(files / "plain" / "list.xml").string(),
       "cannot save list.xml safely: create folder " + (files / "plain").string() + ": " + (files / "plain").string() +
           " is a file, not a folder"},
      {"/", "cannot save to /: it names a folder; choose a file name"},
      {(files / "").string(), "cannot save to " + (files / "").string() + ": it names a folder; choose a file name"},
  };
  for (const auto& c : cases) {
    answerDialog(0, c.chosen);
    auto a = postSave({{"name", "list.xml"}, {"content", "x"}, {"backup", true}});
    EXPECT_EQ(a.status, 500) << c.chosen;
    EXPECT_EQ(a.body, json({{"ok", false}, {"error", c.error}})) << c.chosen;
  }
  EXPECT_EQ(readFile(files / "plain"), "a file");
}

// zenity asked about the name as typed; the name that gained its extension is asked about again.
TEST_F(NativeFilesApi, ANameThatGainsItsExtensionIsAskedAboutBeforeReplacing) {
  start();
  fs::path existing = files / "favorites.xml";
  // Status 1 turns the question down and must leave the old content; status 0 agrees and the file
  // is replaced. An empty `answer` stands for a successful save, whose body holds a path that
  // differs on every run.
  struct Case {
    int questionStatus;
    std::string answer;
    std::string content;
  } cases[] = {
      {1, R"({"cancelled":true,"ok":false})", "old"},
      {0, "", "new"},
  };
  for (const auto& c : cases) {
    writeFile(existing, "old");
    // Comes before "answers" is written, because it deletes that file. "answers" then holds one
    // line per dialog: the first chooses "favorites", the second is the reply to the question.
    answerDialog(0, (files / "favorites").string());
    // The dialog chooses the name; the question that follows answers with its own status.
    writeFile(bin / "answers", "0 " + (files / "favorites").string() + "\n" + std::to_string(c.questionStatus) + "\n");
    auto a = postSave({{"name", "favorites.xml"}, {"content", "new"}, {"backup", true}});
    ASSERT_TRUE(fs::exists(bin / "question")) << "asked";
    std::string question = readFile(bin / "question");
    EXPECT_NE(question.find("\"favorites.xml\" already exists"), std::string::npos) << question;
    if (!c.answer.empty()) EXPECT_EQ(a.raw, c.answer + "\n");
    else EXPECT_EQ(a.body["path"], existing.string());
    EXPECT_EQ(readFile(existing), c.content);
  }
  // A name that gains its extension and names nothing yet is not asked about.
  answerDialog(0, (files / "fresh").string());
  // `answerDialog` has removed the earlier question, so the check below speaks of this save alone.
  EXPECT_EQ(postSave({{"name", "fresh.xml"}, {"content", "new"}}).status, 200);
  EXPECT_FALSE(fs::exists(bin / "question"));
  EXPECT_EQ(readFile(files / "fresh.xml"), "new");
}

TEST_F(NativeFilesApi, ADialogThatCannotBeShownIsAnErrorNotACancel) {
  // `errors` is what the fake writes as its error output, and `shown` tells whether zenity was run
  // at all. Without a display the program must refuse before starting it. In the other cases the
  // status is 1 both times, so only the text separates a display that cannot be opened from a real
  // cancel.
  struct Case {
    std::string display, errors;
    int status;
    std::string answer;
    bool shown;
  } cases[] = {
      {"", "", 1, R"({"error":"file dialog error: no display to show the dialog on","ok":false})", false},
      {":99", "(zenity:77): Gtk-WARNING **: 10:00:00.000: cannot open display: :99\n", 1,
       R"j({"error":"file dialog error: the dialog could not open the display (0x1)","ok":false})j", true},
      // A real cancel with one of GTK's harmless messages stays a cancel.
      {":99", "Gtk-Message: 10:00:00.000: GtkDialog mapped without a transient parent.\n", 1,
       R"({"cancelled":true,"ok":false})", true},
  };
  for (const auto& c : cases) {
    // The display is part of the program's environment, so each case needs a program of its own.
    start(c.display);
    answerDialog(c.status);
    // Written after `answerDialog`, which would otherwise remove it.
    if (!c.errors.empty()) writeFile(bin / "errors", c.errors);
    for (const auto& route : {"/api/open-file", "/api/save-file"}) {
      auto a = call(route, R"({"content":"x"})");
      EXPECT_EQ(a.raw, c.answer + "\n") << route << " " << c.errors;
      EXPECT_EQ(dialogShown(), c.shown) << route;
    }
    // The answer gives only a short reason, so zenity's own words must be found in the program's
    // log.
    if (c.errors.find("cannot open display") != std::string::npos) {
      EXPECT_NE(service->log().find("cannot open display: :99"), std::string::npos) << service->log();
    }
    service.reset();
  }
}

TEST_F(NativeFilesApi, EndingTheProgramEndsItsOpenDialogs) {
  // Both signals must take the dialog down with the program, so the whole sequence runs once for
  // each.
  for (int sig : {SIGTERM, SIGINT}) {
    start();
    // While this file exists the fake keeps its dialog open instead of answering, so there is
    // something left to end.
    writeFile(bin / "hold", "");
    // The second round would otherwise read the process number from the first and watch a process
    // that is already gone.
    fs::remove(bin / "pid");
    // The request only waits: whether the ending program still answers it or just closes the
    // connection depends on which comes first, and neither matters here.
    std::thread request([port = service->port] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(120, 0);
      c.Post("/api/open-file", "", "application/json");
    });
    // On every way out the program goes first, so the waiting request returns.
    struct Ending {
      std::optional<ServiceProcess>& service;
      std::thread& request;
      // Runs on a failed assertion too. Without the join, destroying a thread that is still
      // running would end the whole test program, and joining before the program has gone could
      // wait for up to 120 s.
      ~Ending() {
        service.reset();
        request.join();
      }
    } ending{service, request};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The line end is the last thing written to "pid", so waiting for it avoids reading half a
    // number.
    auto opened = [&] { return fs::exists(bin / "args") && readFile(bin / "pid").ends_with('\n'); };
    while (!opened() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(opened()) << "the dialog never opened";
    pid_t dialog = std::stoi(readFile(bin / "pid"));

    ::kill(service->pid, sig);
    ::waitpid(service->pid, nullptr, 0);
    // The program was reaped just above, so its number no longer belongs to it. Clearing it keeps
    // the later `reset` from acting on a process that may have been given the same number.
    service->pid = -1;
    // The dialog goes with the program, whatever reaps it afterwards.
    auto gone = [dialog] {
      // The file reads as empty once the process is gone. If nobody has reaped it yet, the state
      // after the name in brackets is Z, as in "77 (zenity) Z 1", and that counts as ended too.
      std::string stat = readFile("/proc/" + std::to_string(dialog) + "/stat");
      return stat.empty() || stat.find(") Z ") != std::string::npos;
    };
    // A new limit of its own, so a dialog that was slow to open does not shorten the time allowed
    // for closing.
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gone() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(gone()) << "signal " << sig;
    ::kill(dialog, SIGKILL);
    fs::remove(bin / "hold");
  }
}

}  // namespace
