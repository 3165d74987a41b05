// Closing the window over unsaved work: the rules of the close button, and the page's routes in
// the process, with a closer of the test's own standing for the window.
#include "window_close.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "common/json_reply.h"
#include "common/log.h"
#include "temp_dir.h"
#include "window_close_routes.h"

using namespace orv;
using Decision = WindowClose::Decision;

namespace {

using namespace std::chrono_literals;

// Waits for a condition that another thread brings about.
template <class Check>
bool eventually(Check check) {
  // The steady clock does not jump when the system time is set. The long limit costs time only
  // when a test fails, since the loop ends soon after the condition holds.
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A page's wait on the object itself, once the object holds it; the page is gone once `gone` is set.
std::future<bool> listen(WindowClose& wc, const std::atomic<bool>& gone) {
  // The thread refers to both arguments, so they must outlive the future. A future from std::async
  // also blocks in its destructor until the wait returns, so the wait has to be ended before the
  // future goes.
  auto wait = std::async(std::launch::async, [&wc, &gone] { return wc.waitForClose([&gone] { return gone.load(); }); });
  // Returning any earlier would let a caller's requestClose run before the wait is held. It is
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(eventually([&] { return wc.pageListening(); }));
  return wait;
}

TEST(WindowClose, TheCloseButtonAsksThePageOnlyOverUnsavedWorkItCanAnswer) {
  enum class Page { listens, listensLater, wentAway };
  struct Case {
    std::string what;
    bool unsaved;
    // With listensLater no wait is held when the button is pressed, so the question has to be kept
    // until the next wait arrives.
    Page page;
    Decision first;
  } cases[] = {
      {"nothing unsaved", false, Page::listens, Decision::closeNow},
      {"unsaved, and the page listens", true, Page::listens, Decision::pageAsked},
      {"unsaved, and the page is between two waits", true, Page::listensLater, Decision::pageAsked},
      {"unsaved, but the page went away", true, Page::wentAway, Decision::closeNow},
  };
  for (const auto& c : cases) {
    // No patience: the second press below closes as soon as the page leaves the question unanswered.
    WindowClose wc(0ms);
    std::atomic<bool> gone = false;
    wc.setUnsaved(c.unsaved);
    // Declared after the two objects its thread uses, so it is destroyed, and the thread joined,
    // before they are.
    std::future<bool> wait;
    if (c.page != Page::listensLater) wait = listen(wc, gone);
    if (c.page == Page::wentAway) {
      gone = true;
      // Getting the result also makes sure that the page's leaving has been noticed before the
      // button is pressed.
      EXPECT_FALSE(wait.get()) << c.what;
    }
    EXPECT_EQ(wc.requestClose(), c.first) << c.what;
    // This page never goes away by itself, so only the question already pending, or end(), can
    // finish its wait.
    if (c.page == Page::listensLater) wait = std::async(std::launch::async, [&] { return wc.waitForClose([] { return false; }); });
    if (c.first == Decision::pageAsked) {
      EXPECT_TRUE(wait.get()) << c.what << ": the page heard of it";
      // The page has not answered: it may hang, so the second request closes.
      EXPECT_EQ(wc.requestClose(), Decision::closeNow) << c.what;
    }
    wc.end();
    // get() empties a future, so only the row with nothing unsaved still has a wait here. It
    // returns because end() released it; without that call get() would block.
    if (wait.valid()) {
      EXPECT_FALSE(wait.get()) << c.what << ": the page heard of nothing";
    }
  }
}

// The patience of an hour cannot run out during the test, so the second press surely falls within
// it.
TEST(WindowClose, APressAgainWithinThePatienceKeepsTheQuestionLaterOneCloses) {
  WindowClose wc(1h);
  std::atomic<bool> gone = false;
  wc.setUnsaved(true);
  auto wait = listen(wc, gone);
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked);
  EXPECT_TRUE(wait.get());
  EXPECT_EQ(wc.requestClose(), Decision::pageAsked) << "a double click loses nothing";
  wc.end();
}

TEST(WindowClose, OnlyAnAgreedAnswerClosesAndACancelLetsTheNextCloseAskAgain) {
  WindowClose wc(1h);
  std::atomic<bool> gone = false;
  int closed = 0;
  // The count is read right after answer() returns, so the closer has to have run by then.
  wc.setCloser([&] { ++closed; });
  wc.setUnsaved(true);
  wc.answer(true);
  EXPECT_EQ(closed, 0) << "an answer nobody asked for closes nothing";

  auto wait = listen(wc, gone);
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked);
  EXPECT_TRUE(wait.get());
  // The page waits again while its user decides, so the cancel arrives with a new wait already
  // held, and the next question goes to that one.
  wait = listen(wc, gone);
  wc.answer(false);
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked) << "after a cancel the page is asked again";
  EXPECT_TRUE(wait.get());
  wc.answer(true);
  // The first agreement settled the question, so this one finds none open and the count stays at
  // 1.
  wc.answer(true);
  EXPECT_EQ(closed, 1);
}

// The page's routes over loopback, as the page uses them.
struct WindowCloseRoutes : testing::Test {
  // Members are destroyed in reverse order, so the service goes before the counter, the window
  // object and the log folder that it uses.
  TempDir dir;
  WindowClose wc{1h};
  // Atomic because the closer runs on a thread of the service while the test reads the count.
  std::atomic<int> closed{0};
  std::unique_ptr<Service> service;

  void SetUp() override {
    auto made = Service::listenLoopback();
    ASSERT_TRUE(made);
    service = std::move(*made);
    registerWindowCloseRoutes(*service, wc);
    wc.setCloser([this] { ++closed; });
    service->start(makeLogger(dir.path / "log"));
  }
  void TearDown() override {
    // Held waits are released first, so that they do not keep the service busy while it shuts
    // down.
    wc.end();
    service->shutdown(std::chrono::seconds(3));
  }

  httplib::Result post(const std::string& path, const std::string& body) {
    // A client for each call, so that a held wait does not block the other requests.
    httplib::Client c("127.0.0.1", service->port());
    return c.Post(path, body, "application/json");
  }
  // The page's held wait, on a connection of its own.
  std::future<std::string> waitForClose() {
    auto answer = std::async(std::launch::async, [this] {
      auto res = post("/api/window/wait-close", "{}");
      return res ? res->body : std::string("no answer");
    });
    return answer;
  }
};

TEST_F(WindowCloseRoutes, ThePageIsAskedAndItsAnswerClosesTheWindow) {
  ASSERT_EQ(post("/api/window/unsaved", R"({"unsaved":true})")->body, "{\"ok\":true}\n");
  auto wait = waitForClose();
  ASSERT_TRUE(eventually([&] { return wc.pageListening(); }));
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked);
  EXPECT_EQ(wait.get(), "{\"close\":true,\"ok\":true}\n");

  wait = waitForClose();
  ASSERT_TRUE(eventually([&] { return wc.pageListening(); }));
  EXPECT_EQ(post("/api/window/close-answer", R"({"close":false})")->body, "{\"ok\":true}\n");
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked);
  EXPECT_EQ(wait.get(), "{\"close\":true,\"ok\":true}\n");
  // Keys match in any case, and the agreement closes the window before its reply arrives, as the
  // next line expects.
  EXPECT_EQ(post("/api/window/close-answer", R"({"CLOSE":true})")->status, 200);
  EXPECT_EQ(closed, 1);

  // Saved meanwhile: the window closes without asking.
  wait = waitForClose();
  ASSERT_TRUE(eventually([&] { return wc.pageListening(); }));
  ASSERT_EQ(post("/api/window/unsaved", R"({"unsaved":false})")->status, 200);
  EXPECT_EQ(wc.requestClose(), Decision::closeNow);
  wc.end();
  EXPECT_EQ(wait.get(), "{\"close\":false,\"ok\":true}\n") << "the program's end lets the page go";
  EXPECT_EQ(post("/api/window/wait-close", "")->body, "{\"close\":false,\"ok\":true}\n") << "and a later wait at once";
}

TEST_F(WindowCloseRoutes, ANewerWaitTakesOverAndAPageThatWentAwayLeavesNothingToSave) {
  ASSERT_EQ(post("/api/window/unsaved", R"({"unsaved":true})")->status, 200);
  auto older = waitForClose();
  ASSERT_TRUE(eventually([&] { return wc.pageListening(); }));
  auto newer = waitForClose();
  // pageListening could still be true for the older wait, so its release is what shows that the
  // newer one is in place before the button is pressed.
  EXPECT_EQ(older.get(), "{\"close\":false,\"ok\":true}\n");
  ASSERT_EQ(wc.requestClose(), Decision::pageAsked);
  EXPECT_EQ(newer.get(), "{\"close\":true,\"ok\":true}\n");
  // Withdraws the open question, so that the last request below depends only on the page having
  // gone.
  wc.answer(false);

  // A wait whose page closed its connection.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // A plain socket can be closed in the middle of the wait, where the client would stay until the
  // answer came.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(service->port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string request = "POST /api/window/wait-close HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(service->port()) +
                        "\r\nContent-Length: 0\r\n\r\n";
  ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  ASSERT_TRUE(eventually([&] { return wc.pageListening(); }));
  ::close(fd);
  // The service has to notice the closed connection by itself, as it has not written an answer
  // yet.
  ASSERT_TRUE(eventually([&] { return !wc.pageListening(); }));
  EXPECT_EQ(wc.requestClose(), Decision::closeNow) << "its unsaved changes went with it";
}

TEST_F(WindowCloseRoutes, RequestsFollowTheServiceConventions) {
  httplib::Client client("127.0.0.1", service->port());
  for (const char* path : {"/api/window/unsaved", "/api/window/wait-close", "/api/window/close-answer"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 405) << path;
  }
  const std::string invalid = "{\"error\":\"invalid window request\",\"ok\":false}\n";
  struct Case {
    std::string path, body;
    // Values are not converted: "yes" and 1 are no booleans. An empty body is refused here, though
    // wait-close accepts one.
    int status;
  } cases[] = {
      {"/api/window/unsaved", "", 400},
      {"/api/window/unsaved", "not json", 400},
      {"/api/window/unsaved", R"({"unsaved":"yes"})", 400},
      {"/api/window/close-answer", R"({"close":1})", 400},
      {"/api/window/close-answer", "[true]", 400},
  };
  for (const auto& c : cases) {
    auto res = post(c.path, c.body);
    ASSERT_TRUE(res) << c.path << " " << c.body;
    EXPECT_EQ(res->status, c.status) << c.path << " " << c.body;
    EXPECT_EQ(res->body, invalid) << c.path << " " << c.body;
  }
}

}  // namespace
