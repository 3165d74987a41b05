// The service's limits on its connections, given short inside the process: only the request head is
// timed, and idle connections make room for new ones. The program's own limits: service_api_test.cpp.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/constants.h"
#include "common/log.h"
#include "raw_socket.h"
#include "service.h"
#include "temp_dir.h"

using namespace orv;
using namespace std::chrono_literals;

namespace {

constexpr auto kHeadLimit = 300ms;
constexpr std::size_t kAnswerSize = 32 << 20;  // far more than the socket buffers hold

struct ServiceLimitsTest : testing::Test {
  TempDir dir;
  std::unique_ptr<Service> service;
  std::string host;

  // `/ping` answers every method and reads a body of up to 64 bytes; `/big` answers kAnswerSize bytes.
  void serve(ServiceLimits limits) {
    auto made = Service::listenLoopback(limits);
    ASSERT_TRUE(made);
    service = std::move(*made);
    service->route("/ping", {.bodyLimit = 64}, [](auto&, auto& res) { res.set_content("{}\n", "application/json"); });
    service->route("GET /big", {}, [](auto&, auto& res) { res.set_content(std::string(kAnswerSize, 'x'), "text/plain"); });
    service->start(makeLogger(dir.path));
    host = "Host: 127.0.0.1:" + std::to_string(service->port()) + "\r\n";
  }
  void TearDown() override {
    if (service) service->shutdown(3s);
  }

  int ping() { return httplib::Client("127.0.0.1", service->port()).Get("/ping")->status; }

  // A connection that has asked once and read the answer, now idle.
  int idleConnection() {
    int fd = connectRaw(service->port());
    std::string request = "GET /ping HTTP/1.1\r\n" + host + "\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[4096];
    std::string got;
    while (got.find("}\n") == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return fd;
  }
};

TEST_F(ServiceLimitsTest, ASlowHeadIsCutOffAtTheLimitWhileOthersAreServed) {
  serve({.headRead = kHeadLimit});
  auto start = std::chrono::steady_clock::now();
  int slow = connectRaw(service->port());
  std::string head = "GET /ping HTTP/1.1\r\n" + host + "X-Slow: ";
  ::send(slow, head.data(), head.size(), MSG_NOSIGNAL);

  // A byte at a time, each well within the limit: the limit is on the whole head.
  std::atomic<bool> closed = false;
  std::thread trickle([&] {
    while (!closed && ::send(slow, "a", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(kHeadLimit / 10);
  });
  EXPECT_EQ(ping(), 200);

  std::string got = readAll(slow);
  auto waited = std::chrono::steady_clock::now() - start;
  bool cut = closedByService(slow);
  closed = true;
  trickle.join();
  ::close(slow);
  EXPECT_TRUE(cut) << "the slow client was never dropped";
  EXPECT_EQ(got.find("200 OK"), std::string::npos);
  EXPECT_GE(waited, kHeadLimit);
  EXPECT_LT(waited, kHeaderReadLimit) << "the service kept the program's limit instead of the one given";
}

TEST_F(ServiceLimitsTest, BodiesAndAnswersAreNotTimed) {
  serve({.headRead = kHeadLimit, .idleConnection = 1s});
  // Longer than the head and idle limits, and than the library's own limits on a read or a write.
  constexpr auto pause = std::chrono::seconds(std::max(CPPHTTPLIB_READ_TIMEOUT_SECOND, CPPHTTPLIB_WRITE_TIMEOUT_SECOND) + 1);

  // A reader that stops after the first megabyte still gets the whole answer.
  std::string answer;
  std::thread reader([&] {
    int fd = connectRaw(service->port());
    std::string request = "GET /big HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[65536];
    ssize_t n;
    while (answer.size() < (1 << 20) && (n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<size_t>(n));
    std::this_thread::sleep_for(pause);
    answer += readAll(fd);
    ::close(fd);
  });

  // A body that stops half-way is still read.
  int fd = connectRaw(service->port());
  std::string head = "POST /ping HTTP/1.1\r\n" + host + "Content-Length: 20\r\nConnection: close\r\n\r\n";
  ::send(fd, (head + "0123456789").data(), head.size() + 10, MSG_NOSIGNAL);
  std::this_thread::sleep_for(pause);
  ::send(fd, "0123456789", 10, MSG_NOSIGNAL);
  EXPECT_EQ(answerTo(fd).first, "HTTP/1.1 200 OK");
  ::close(fd);

  reader.join();
  auto bodyAt = answer.find("\r\n\r\n") + 4;
  std::smatch length;
  ASSERT_TRUE(std::regex_search(answer, length, std::regex("Content-Length: (\\d+)")));
  EXPECT_EQ(std::stoull(length[1]), kAnswerSize);
  EXPECT_EQ(answer.size() - bodyAt, kAnswerSize) << "the answer was cut off";
}

TEST_F(ServiceLimitsTest, IdleConnectionsMakeRoomAndTheHeadLimitHoldsUnderLoad) {
  serve({.headRead = kHeadLimit});
  std::vector<int> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(idleConnection());
  // The oldest idle connections were closed to let the newer ones in.
  EXPECT_TRUE(closedByService(idle.front()));
  EXPECT_EQ(ping(), 200);

  // A head that never ends is still cut off.
  int slow = connectRaw(service->port());
  std::string head = "GET /ping HTTP/1.1\r\n" + host + "X-Slow: a";
  ::send(slow, head.data(), head.size(), MSG_NOSIGNAL);
  readAll(slow);
  EXPECT_TRUE(closedByService(slow)) << "the slow client was never dropped";
  ::close(slow);
  for (int fd : idle) ::close(fd);
}

}  // namespace
