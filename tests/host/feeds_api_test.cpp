// The feed routes of the running program: methods and the provider request's limit. Nothing here
// reaches a fetch: the program's own client only ever goes to the internet.
#include <gtest/gtest.h>
#include <httplib.h>

#include "service_process.h"

TEST(FeedsApi, EachRouteTakesItsMethodsAndTheProviderRequestItsLimit) {
  auto sp = ServiceProcess::start();
  httplib::Client client("127.0.0.1", sp.port);
  httplib::Result wrongMethods[] = {client.Get("/api/fetch-data-source"),
                                    client.Put("/api/fetch-openpli", "", "application/json"),
                                    client.Delete("/api/fetch-openpli")};
  for (const auto& res : wrongMethods) {
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 405);
    EXPECT_EQ(res->body, "method not allowed\n");
  }

  // A request of exactly the limit is read and judged; one byte more is refused unread.
  auto request = [](std::size_t size) {
    std::string head = R"({"url":"http://feed.example/)", tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), 'a') + tail;
  };
  auto whole = client.Post("/api/fetch-data-source", request(32768), "application/json");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 400);
  EXPECT_EQ(whole->body, R"({"error":"use an approved public HTTPS provider URL","ok":false})" "\n");
  auto over = client.Post("/api/fetch-data-source", request(32769), "application/json");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 413);
  EXPECT_EQ(over->body, R"({"error":"invalid live-source request","ok":false})" "\n");
}
