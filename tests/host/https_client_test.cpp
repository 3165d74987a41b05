// The HTTPS client against a local server: trust, time limits, cancellation and redirect hops.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "common/https_client.h"
#include "tls_test_server.h"

using namespace orv;
using namespace std::chrono_literals;

namespace {

// Holds the server's answers back until the test ends, or for 5 s at most.
struct Gate {
  // Guards `open`, which the server's handler reads while the test's thread sets it in the
  // destructor.
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  // Called from the server's handlers. The predicate covers a handler that arrives after the gate
  // has opened: it returns at once instead of missing the notification and sleeping its 5 s out.
  void wait() {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, 5s, [this] { return open; });
  }
  ~Gate() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};

struct HttpsClient : testing::Test {
  // The deadline is fixed when the request is built, not when it is sent, so a request that is
  // used again goes on spending the same time. The empty second member of the context means no
  // cancellation check, and the body limit of 1024 bytes is what the size test below counts on.
  HttpsGet get(const std::string& path, std::chrono::milliseconds limit = 5s) {
    return HttpsGet{.url = server.url("update.velmora.example", path),
                    .context = {std::chrono::steady_clock::now() + limit, {}},
                    .bodyLimit = 1024};
  }
  TlsTestServer server;
  Gate gate;  // after the server, so it opens before the server stops
};

}  // namespace

TEST_F(HttpsClient, TrustsOnlyTheGivenCertificateForTheNamesItWasMadeFor) {
  server.serve([](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
  auto options = server.clientOptions();
  auto fetched = httpsGet(options, get("/"));
  ASSERT_TRUE(fetched) << fetched.error().message;
  EXPECT_EQ(fetched->status, 200);
  EXPECT_EQ(fetched->body.value_or("?"), "hello");

  // Keeps the trusted certificate and adds an entry for the other name, so that what is left to
  // fail is the match between name and certificate, not the lookup of the name.
  HttpsClientOptions otherName{options.caFile, {server.resolveEntry("elsewhere.example")}};
  struct Case {
    const char* name;
    HttpsClientOptions options;
    std::string url;
  } cases[] = {
      {"the system's store does not know the certificate", {.resolve = options.resolve}, get("/").url},
      {"a name the certificate was not made for", otherName, server.url("elsewhere.example", "/")},
      {"plain http is never spoken", options, "http://update.velmora.example/"},
  };
  for (const auto& c : cases) {
    HttpsGet request = get("/");
    request.url = c.url;
    EXPECT_FALSE(httpsGet(c.options, request)) << c.name;
  }
  // The one request seen is the successful fetch at the top. The three refused cases must end
  // before a request reaches the handler, so a count of 2 would mean that one of them had been
  // sent.
  EXPECT_EQ(server.seen().size(), 1u) << "no refused exchange reached an answer";
}

TEST_F(HttpsClient, TheTimeLimitAndCancellationEndTheExchange) {
  server.serve([this](const auto&, auto& res) {
    gate.wait();
    res.set_content("late", "text/plain");
  });
  // The handler stays in the gate for up to 5 s, so the 300 ms limit runs out long before there is
  // an answer.
  auto timed = httpsGet(server.clientOptions(), get("/", 300ms));
  ASSERT_FALSE(timed);

  // The first poll returns false (1 > 1) and the second true (2 > 1), so the request is let
  // through one check before it is cancelled. The counter is atomic, so it does not matter which
  // thread polls.
  std::atomic<int> polls = 0;
  HttpsGet request = get("/");
  request.context.cancelled = [&polls] { return ++polls > 1; };
  auto cancelled = httpsGet(server.clientOptions(), request);
  ASSERT_FALSE(cancelled);
  // The exact message tells a cancellation from a timeout, which would also leave an error here.
  EXPECT_EQ(cancelled.error().message, "the request was cancelled");
}

TEST_F(HttpsClient, ABodyCutOffAfterTheHeadKeepsTheStatus) {
  server.serve([this](const auto&, auto& res) {
    res.status = 404;
    // The chunked provider sends the head and 7 bytes, then blocks. The client therefore holds a
    // complete status and an unfinished body when its 500 ms are over.
    res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
      sink.write("partial", 7);
      gate.wait();
      sink.done();
      return true;
    });
  });
  auto fetched = httpsGet(server.clientOptions(), get("/", 500ms));
  // The result has two layers: the outer one succeeds as soon as there is a head, and `body`
  // carries its own error. That is how a 404 stays visible although its text never arrived in
  // full.
  ASSERT_TRUE(fetched) << fetched.error().message;
  EXPECT_EQ(fetched->status, 404);
  ASSERT_FALSE(fetched->body);
  EXPECT_TRUE(fetched->body.error().message.starts_with("Operation timed out")) << fetched->body.error().message;
  EXPECT_FALSE(fetched->bodyTooLarge) << "out of time is not too large";
}

TEST_F(HttpsClient, ABodyPastItsLimitIsTooLarge) {
  // The limit is inclusive: with `bodyLimit` at 1024, a body of 1024 bytes is delivered and one of
  // 1025 sets `bodyTooLarge` and leaves no body.
  for (std::size_t size : {1024, 1025}) {
    server.serve([size](const auto&, auto& res) { res.set_content(std::string(size, 'x'), "text/plain"); });
    auto fetched = httpsGet(server.clientOptions(), get("/"));
    ASSERT_TRUE(fetched) << fetched.error().message;
    EXPECT_EQ(fetched->body.has_value(), size == 1024) << size;
    EXPECT_EQ(fetched->bodyTooLarge, size == 1025) << size;
  }
}

TEST_F(HttpsClient, EveryRedirectHopIsAskedWithItsAbsoluteTargetAndCounted) {
  server.serve([](const httplib::Request& req, httplib::Response& res) {
    // The path holds the hop number: /0 leads to /1, /1 to /2 and /2 to /3, which answers. That
    // makes exactly three redirects.
    int hop = std::stoi(req.path.substr(1));
    if (hop < 3) return res.set_redirect("/" + std::to_string(hop + 1), 302);
    res.set_content("arrived", "text/plain");
  });
  std::vector<std::string> asked;
  HttpsGet request = get("/0");
  // Called with each target. The server names only a path such as "/1", so the full URLs compared
  // below show that the client resolved it against the current address first.
  request.checkRedirect = [&asked](std::string_view target) -> Result<void> {
    asked.emplace_back(target);
    return {};
  };
  request.maxRedirects = 3;
  auto followed = httpsGet(server.clientOptions(), request);
  ASSERT_TRUE(followed) << followed.error().message;
  EXPECT_EQ(followed->body.value_or("?"), "arrived");
  EXPECT_EQ(asked, (std::vector<std::string>{server.url("update.velmora.example", "/1"),
                                             server.url("update.velmora.example", "/2"),
                                             server.url("update.velmora.example", "/3")}));

  // With two allowed, the redirect from /2 to /3 is the third and fails. The request keeps the
  // deadline set by `get("/0")`, so all three fetches in this test share its 5 s.
  request.maxRedirects = 2;
  auto tooMany = httpsGet(server.clientOptions(), request);
  ASSERT_FALSE(tooMany);
  EXPECT_EQ(tooMany.error().message, "too many redirects");

  request.maxRedirects = 3;
  // Lets /1 pass and refuses /2, so the error comes from the middle of the chain. The check's own
  // message must reach the caller unchanged.
  request.checkRedirect = [](std::string_view target) -> Result<void> {
    if (target.ends_with("/2")) return fail("hop refused");
    return {};
  };
  auto refused = httpsGet(server.clientOptions(), request);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "hop refused");
}
