// A request's context ends when its client goes away, so outgoing work done for it stops too.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

#include "common/json_reply.h"
#include "common/log.h"
#include "common/request_context.h"
#include "nsvc_fixture.h"
#include "service.h"

using namespace orv;
using namespace std::chrono_literals;

TEST(RequestContext, IsCancelledOnceTheClientHasGoneAndNotBefore) {
  nsvc_fixture::TempDir dir;
  auto made = Service::listenLoopback();
  ASSERT_TRUE(made);
  Service& service = **made;
  std::promise<std::pair<bool, bool>> seen;  // cancelled at the start, cancelled before the deadline
  service.route("GET /api/wait", {}, [&seen](auto&, auto& res) {
    RequestContext context = contextWithTimeout(5s);
    bool atStart = context.cancelled();
    bool later = false;
    while (!later && std::chrono::steady_clock::now() < context.deadline) {
      std::this_thread::sleep_for(10ms);
      later = context.cancelled();
    }
    seen.set_value({atStart, later});
    replyJson(res, 200, json{{"ok", true}});
  });
  service.start(makeLogger(dir.path / "log"));

  httplib::Client client("127.0.0.1", service.port());
  client.set_read_timeout(0, 300000);  // gives up and closes the connection
  EXPECT_FALSE(client.Get("/api/wait"));
  client.stop();
  auto [atStart, later] = seen.get_future().get();
  EXPECT_FALSE(atStart);
  EXPECT_TRUE(later);
  service.shutdown(3s);
}
