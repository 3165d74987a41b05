// The running service probed from outside, as a browser or a stray client would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <csignal>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/constants.h"
#include "common/process.h"
#include "raw_socket.h"
#include "service_process.h"
#include "temp_dir.h"
#include "version.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The connection is made at the first request, not here.
httplib::Client client(const ServiceProcess& sp) {
  httplib::Client c("127.0.0.1", sp.port);
  c.set_read_timeout(300, 0);  // only for a service that hangs: a 170 MB answer takes a minute when checked and loaded
  return c;
}

}  // namespace

TEST(Service, HealthAnswersEveryMethodAlike) {
  auto sp = ServiceProcess::start();
  auto c = client(sp);
  // Compared as one string, so member order, spacing and the closing newline all count. The
  // members stand in alphabetical order.
  std::string expected = "{\"desktop\":true,\"name\":\"Orvanta V" ORVANTA_VERSION "\",\"ok\":true,\"platform\":\"linux\",\"port\":" +
                         std::to_string(sp.port) + ",\"publisher\":\"Velmora\",\"version\":\"" ORVANTA_VERSION "\"}\n";
  httplib::Result answers[] = {c.Get("/api/health"), c.Post("/api/health", "", "text/plain"),
                               c.Put("/api/health", "x", "text/plain"), c.Delete("/api/health"),
                               c.Options("/api/health")};
  for (const auto& res : answers) {
    // A Result is empty when no answer arrived at all, so it is tested before its members are
    // read.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, expected);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  }
  // A trailing slash is not the route: the page answers.
  auto page = c.Get("/api/health/");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // An unknown path under /api answers 200 too, so the status alone does not tell whether a route
  // exists.
  EXPECT_EQ(c.Get("/api/nowhere")->status, 200);
}

TEST(Service, StartupFileAnswers) {
  TempDir dir;
  {
    auto sp = ServiceProcess::start();
    auto c = client(sp);
    auto res = c.Get("/api/startup-file");
    // Having no file to offer is a normal state: the answer is ok, with available false.
    EXPECT_EQ(res->body, "{\"available\":false,\"ok\":true}\n");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    auto post = c.Post("/api/startup-file", "", "application/json");
    EXPECT_EQ(post->status, 405);
    // This refusal is plain text, so a client must not parse it as the JSON error object.
    EXPECT_EQ(post->body, "method not allowed\n");
    EXPECT_EQ(post->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  }
  fs::path file = dir.path / "empty <list>.xml";
  // Creates the file with no bytes. Empty content still counts as available and gives an empty
  // content_base64.
  std::ofstream(file).close();
  auto sp = ServiceProcess::start({file.string()});
  auto c = client(sp);
  EXPECT_EQ(c.Get("/api/startup-file")->body,
            "{\"available\":true,\"content_base64\":\"\",\"name\":\"empty \\u003clist\\u003e.xml\",\"ok\":true}\n");
  // Read anew on every request.
  std::ofstream(file) << "abc";
  // The three bytes abc fill one base64 group, YWJj, without padding. The same process has just
  // answered for the empty file, so the content was not kept from the start.
  EXPECT_NE(c.Get("/api/startup-file")->body.find("\"content_base64\":\"YWJj\""), std::string::npos);
  fs::remove(file);
  auto gone = c.Get("/api/startup-file");
  // A file that was given but has vanished is an error with status 400, unlike the start without a
  // file, which answers ok.
  EXPECT_EQ(gone->status, 400);
  auto answer = nlohmann::json::parse(gone->body);
  EXPECT_EQ(answer["error"], "open " + file.string() + ": no such file or directory");
  EXPECT_EQ(answer["ok"], false);
}

TEST(Service, StartupFileSizeLimitIsInclusive) {
  TempDir dir;
  // 134217728 is 128 * 1024 * 1024: the last size offered and the first one not offered stand side
  // by side.
  const std::pair<std::uintmax_t, bool> cases[] = {{134217728, true}, {134217729, false}};
  for (auto [size, offered] : cases) {
    fs::path file = dir.path / "big.bin";
    std::ofstream(file).close();
    // The file grows by zero bytes without the test having to write 128 MiB.
    fs::resize_file(file, size);
    auto sp = ServiceProcess::start({file.string()});
    auto res = client(sp).Get("/api/startup-file");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.find("\"available\":true") != std::string::npos, offered) << size;
    if (offered) {
      // Zero bytes encode as the letter A, and 48 of them make these 64. That shows the content
      // was sent without comparing some 179 million characters.
      EXPECT_NE(res->body.find("\"content_base64\":\"" + std::string(64, 'A')), std::string::npos);
    }
  }
}

TEST(Service, FrontEndRangesAndHead) {
  auto sp = ServiceProcess::start();
  auto c = client(sp);
  auto whole = c.Get("/");
  ASSERT_EQ(whole->status, 200);
  auto part = c.Get("/", httplib::Headers{{"Range", "bytes=0-9"}});
  EXPECT_EQ(part->status, 206);
  // Both ends of a byte range are included, so 0-9 is ten bytes.
  EXPECT_EQ(part->body, whole->body.substr(0, 10));
  auto head = c.Head("/app.js");
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->body, "");
  EXPECT_EQ(head->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  // The client does not follow redirects unless told to, so the 301 itself can be seen. The target
  // is relative and keeps the query.
  auto redirected = c.Get("/index.html?desktop_session=X");
  EXPECT_EQ(redirected->status, 301);
  EXPECT_EQ(redirected->get_header_value("Location"), "./?desktop_session=X");
}

TEST(Service, ManyByteRangesGetTheWholeAnswer) {
  auto sp = ServiceProcess::start();
  auto c = client(sp);
  auto page = c.Get("/")->body;
  auto health = c.Get("/api/health")->body;
  // Makes 2700 ranges, each running from byte 0 to the end. Served as parts they would repeat the
  // page 2700 times; the expected answer is the page once, with status 200.
  std::string many = "bytes=0-";
  for (int i = 1; i < 2700; ++i) many += ",0-";
  // Two short ranges are honoured for the page, but the API sends its whole answer even for a
  // single range.
  struct Case {
    std::string path, range;
    int status;
    std::string body;  // empty: parts, not checked here
  } cases[] = {
      {"/", "bytes=0-1,2-3", 206, ""},
      {"/", many, 200, page},
      {"/api/health", "bytes=0-1,2-3", 200, health},
      {"/api/health", "bytes=0-1", 200, health},
  };
  for (const auto& tc : cases) {
    auto res = c.Get(tc.path, httplib::Headers{{"Range", tc.range}});
    ASSERT_TRUE(res) << tc.path;
    // The range is cut to 20 characters so that a failure does not print the 2700 ranges.
    EXPECT_EQ(res->status, tc.status) << tc.path << " " << tc.range.substr(0, 20);
    if (!tc.body.empty()) {
      // A plain comparison inside EXPECT_TRUE keeps a failure from printing two whole pages; the
      // size is shown instead.
      EXPECT_TRUE(res->body == tc.body) << tc.path << " " << res->body.size();
    }
  }
}

TEST(Service, AnswersGoUncompressedWhateverTheClientAccepts) {
  auto sp = ServiceProcess::start();
  auto c = client(sp);
  for (const char* path : {"/api/health", "/", "/app.js"}) {
    // Four codings are offered by hand, so an absent Content-Encoding is the service's choice and
    // not the lack of an offer.
    auto res = c.Get(path, httplib::Headers{{"Accept-Encoding", "gzip, deflate, br, zstd"}});
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_FALSE(res->has_header("Content-Encoding")) << path << ": " << res->get_header_value("Content-Encoding");
  }
}

TEST(Service, OnlyTheServiceOwnOriginAndHostAreServed) {
  auto sp = ServiceProcess::start();
  std::string port = std::to_string(sp.port);
  struct Case {
    std::string path;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"/api/health", {{"Host", "localhost:" + port}}, 200},
      {"/api/health", {{"Host", "evil.example:" + port}}, 403},
      {"/", {{"Host", "127.0.0.1:1"}}, 403},
      {"/api/health", {{"Origin", "http://127.0.0.1:" + port}}, 200},
      {"/api/health", {{"Origin", "http://localhost:" + port}}, 200},
      {"/api/health", {{"Origin", "https://evil.example"}}, 403},
      {"/api/health", {{"Origin", "null"}}, 403},
      // Pages and pictures may be embedded anywhere; only the API is guarded by origin.
      {"/", {{"Origin", "https://evil.example"}}, 200},
  };
  for (const auto& tc : cases) {
    auto c = client(sp);
    // The client adds its own Host only when the case brings none, so the Origin cases carry the
    // right host and are decided by Origin alone.
    auto res = c.Get(tc.path, tc.headers);
    ASSERT_TRUE(res);
    // Each case has exactly one header, so the first is the one under test.
    EXPECT_EQ(res->status, tc.status) << tc.path << " " << tc.headers.begin()->second;
    if (tc.status == 403) {
      EXPECT_EQ(res->body, "{\"error\":\"forbidden\",\"ok\":false}\n");
    }
  }
}

TEST(Service, BadRequestsDoNotHurtTheService) {
  auto sp = ServiceProcess::start();
  // The request lines are empty, cut short, of an unknown version or broken by a zero byte, and
  // the last two entries have an oversized header value and header name. The entry with the zero
  // byte is built with a length, or its text would end there.
  const std::string garbage[] = {
      "\r\n\r\n",
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET / HTTP/9.9\r\nHost: x\r\n\r\n",
      std::string("GET /\0 HTTP/1.1\r\n\r\n", 20),
      "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n",
      "GET / HTTP/1.1\r\n" + std::string(20000, 'h') + ": v\r\n\r\n",
  };
  for (const auto& request : garbage) {
    // MSG_NOSIGNAL matters because the service may close before everything is sent: without it
    // SIGPIPE would end the test program. Shutting down the write side then tells the service that
    // no more input follows.
    int fd = connectRaw(sp.port);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    // The answer does not matter here; reading to the end waits until the service is done with
    // this connection.
    readAll(fd);
    ::close(fd);
  }
  auto res = client(sp).Get("/api/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// The status line and body of the answer to a raw request, read until the service closes.
std::string postHead(int port, const std::string& path, const std::string& framing) {
  // Builds only the head of a request. The framing is the header that announces the body, a
  // Content-Length or Transfer-Encoding: chunked. The Host needs the real port, because a wrong
  // one is answered with 403.
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nContent-Type: application/json\r\n" + framing + "\r\n\r\n";
}

// The status line and body of the first answer on a connection that stays open.
std::pair<std::string, std::string> firstAnswer(int fd) {
  std::string got;
  char buf[4096];
  // The JSON answers end in a brace and a newline, which marks the end here; waiting for a close
  // would last until the receive timeout. The whole text is searched each time, so a mark split
  // between two receives is found.
  while (got.find("}\n") == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // A close, an error or the 30 s timeout of connectRaw ends the loop too, and what has come so
    // far is returned.
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  auto head = got.find("\r\n\r\n");
  return {got.substr(0, got.find("\r\n")), head == std::string::npos ? "" : got.substr(head + 4)};
}

// One piece of a chunked body: the size in hex, a line end, that many spaces, a line end.
// chunk(4097) begins with 1001. The closing zero chunk is not included, so the caller decides
// whether the body ends.
std::string chunk(std::size_t size) {
  char length[32];
  std::snprintf(length, sizeof length, "%zx\r\n", size);
  return length + std::string(size, ' ') + "\r\n";
}

TEST(Service, BodiesOverARouteLimitAreRefusedBeforeTheyAreRead) {
  auto sp = ServiceProcess::start();
  // Taken before the first request, so the difference at the end covers all the refused bodies
  // together.
  long long before = sp.peakResidentBytes();
  struct Case {
    // Several lengths are one byte past a round size: 4097 is 4096 + 1, 33554433 is 32 MiB + 1,
    // and 134283265 is 128 MiB + 64 KiB + 1. For the fetch route a single byte is already too
    // much. The 300 MiB and 1 TiB entries are only announced, never sent.
    std::string path;
    unsigned long long length;
    std::string error;
  } cases[] = {
      {"/api/open-file", 4097, "invalid open request"},
      {"/api/open-file", 300ull << 20, "invalid open request"},
      {"/api/save-file", 134283265, "save content is too large"},
      {"/api/nsvc/open", 134217729, "invalid NSVC open request"},
      {"/api/nsvc/save", 33554433, "invalid NSVC save request"},
      {"/api/window/unsaved", 4097, "invalid window request"},
      {"/api/window/close-answer", 4097, "invalid window request"},
      {"/api/fetch-openpli", 1, "invalid OpenPLi request"},
      {"/api/fetch-openpli", 1ull << 40, "invalid OpenPLi request"},
  };
  // Only the head is sent: the answer must come without the body.
  for (const auto& c : cases) {
    int fd = connectRaw(sp.port);
    std::string head = postHead(sp.port, c.path, "Content-Length: " + std::to_string(c.length));
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // answerTo reads until the connection closes, so it returns early only when the service closes
    // after refusing. With the body unsent, the connection could not carry another request anyway.
    auto [status, body] = answerTo(fd);
    ::close(fd);
    EXPECT_EQ(status, "HTTP/1.1 413 Payload Too Large") << c.path << " " << c.length;
    EXPECT_EQ(body, "{\"error\":\"" + c.error + "\",\"ok\":false}\n") << c.path;
  }

  // Chunks are counted as they arrive: the answer comes once they pass the limit, the rest unsent.
  const std::tuple<std::string, std::size_t, std::string> chunked[] = {
      {"/api/open-file", 4097, "invalid open request"},
      {"/api/fetch-openpli", 1, "invalid OpenPLi request"},
  };
  for (const auto& [path, size, error] : chunked) {
    int fd = connectRaw(sp.port);
    // One chunk goes out without the closing zero chunk. The service knows neither the total
    // length nor the end and has to judge by what it has counted.
    std::string request = postHead(sp.port, path, "Transfer-Encoding: chunked") + chunk(size);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Stops at the end of the JSON, so this check does not depend on the service closing the
    // connection.
    auto [status, body] = firstAnswer(fd);
    ::close(fd);
    EXPECT_EQ(status, "HTTP/1.1 413 Payload Too Large") << path;
    EXPECT_EQ(body, "{\"error\":\"" + error + "\",\"ok\":false}\n") << path;
  }

  // A client that sends its whole body first still gets the answer.
  int fd = connectRaw(sp.port);
  std::string head = postHead(sp.port, "/api/open-file", "Transfer-Encoding: chunked");
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  std::string large = chunk(0x10000);
  // 1024 chunks of 64 KiB are 64 MiB, and each send must succeed in full. The service therefore
  // has to go on taking the body after the limit is passed, or the sender would stall or fail
  // before it reads the answer.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(::send(fd, large.data(), large.size(), MSG_NOSIGNAL), ssize_t(large.size()));
  ::send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
  auto [status, body] = firstAnswer(fd);
  ::close(fd);
  EXPECT_EQ(status, "HTTP/1.1 413 Payload Too Large");
  EXPECT_EQ(body, "{\"error\":\"invalid open request\",\"ok\":false}\n");

  // More than 64 MiB were sent by now, so growth below 16 MiB shows that the refused bodies were
  // not kept.
  EXPECT_LT(sp.peakResidentBytes() - before, 16 << 20);
  EXPECT_EQ(client(sp).Get("/api/health")->status, 200);
}

// 40 MiB of chunks past the largest limit once took 300 MB; the body never holds more than the limit.
TEST(Service, ChunksPastALimitTakeNoMoreMemoryThanTheLimit) {
  auto sp = ServiceProcess::start();
  const std::size_t limit = 134217728;  // the NSVC open route's
  long long before = sp.peakResidentBytes();
  int fd = connectRaw(sp.port);
  std::string head = postHead(sp.port, "/api/nsvc/open", "Transfer-Encoding: chunked");
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  // One chunk of 1 MiB is built once and sent up to 168 times, 128 for the limit and 40 beyond it.
  std::string piece = chunk(1 << 20);
  // The service may stop reading once the limit is passed: sending then ends early, which is fine.
  for (std::size_t sent = 0; sent < limit + (40u << 20); sent += 1 << 20)
    if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) != ssize_t(piece.size())) break;
  ::send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
  auto [status, body] = firstAnswer(fd);
  ::close(fd);
  EXPECT_EQ(status, "HTTP/1.1 413 Payload Too Large");
  EXPECT_EQ(body, "{\"error\":\"invalid NSVC open request\",\"ok\":false}\n");
  long long grown = sp.peakResidentBytes() - before;
  // The allowance of 24 MiB is smaller than the 40 MiB sent past the limit: keeping everything
  // would take at least 168 MiB, above the 152 MiB allowed here.
  EXPECT_LT(grown, static_cast<long long>(limit + (24u << 20))) << "peak grew by " << grown;
}

// The length is a number however it is written; a length of zero announces no body.
TEST(Service, ContentLengthIsReadAsANumber) {
  auto sp = ServiceProcess::start();
  // The JSON is valid but its URL is refused, so the expected error appears only if the body was
  // read with the right length.
  const std::string open = R"({"url":"https://elsewhere.example/"})";
  const std::string judged = R"({"error":"update URL is not approved","ok":false})" "\n";
  // Puts zeros in front: padded(3, 16) is fifteen zeros and a 3. The width must not be smaller
  // than the number of digits, or the unsigned difference wraps round.
  auto padded = [](std::size_t value, int width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), '0') + digits;
  };
  struct Case {
    std::string head;  // request line and headers but the Host
    std::string body;
    std::string status, answer;
    // True for the one case where a body was announced and the route refuses the method. Its three
    // bytes could otherwise be taken for the start of the next request; with a length of zero
    // nothing is left over and the connection stays open.
    bool closes;
  } cases[] = {
      {"POST /api/update/open HTTP/1.1\r\nContent-Length: " + std::to_string(open.size()), open,
       "HTTP/1.1 400 Bad Request", judged, false},
      {"POST /api/update/open HTTP/1.1\r\nContent-Length: " + padded(open.size(), 16), open,
       "HTTP/1.1 400 Bad Request", judged, false},
      {"POST /api/update/open HTTP/1.1\r\nContent-Length: " + padded(open.size(), 40), open,
       "HTTP/1.1 400 Bad Request", judged, false},
      {"POST /api/startup-file HTTP/1.1\r\nContent-Length: " + padded(0, 16), "", "HTTP/1.1 405 Method Not Allowed",
       "method not allowed\n", false},
      {"POST /api/startup-file HTTP/1.1\r\nContent-Length: " + padded(3, 16), "abc", "HTTP/1.1 405 Method Not Allowed",
       "method not allowed\n", true},
  };
  for (const auto& c : cases) {
    int fd = connectRaw(sp.port);
    std::string request = c.head + "\r\nHost: 127.0.0.1:" + std::to_string(sp.port) + "\r\n\r\n" + c.body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string got;
    char buf[4096];
    // Waits for the expected text and not for a close, since four of the five connections stay
    // open.
    while (got.find(c.answer) == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(got.substr(0, got.find("\r\n")), c.status) << c.head;
    // The body must follow the blank line directly and be the last thing received, so stray bytes
    // on either side fail.
    EXPECT_TRUE(got.ends_with("\r\n\r\n" + c.answer)) << c.head << "\n" << got;
    EXPECT_EQ(got.find("Connection: close") != std::string::npos, c.closes) << c.head << "\n" << got;
  }
}

// The limits are tested in the process (service_limits_test.cpp); the program runs with the real ones.
TEST(Service, AHeadThatStallsIsCutOffAtTheRealLimit) {
  auto sp = ServiceProcess::start();
  // Started before connecting, so the measured time can be a little longer than the service's own
  // wait but not shorter.
  auto start = std::chrono::steady_clock::now();
  int slow = connectRaw(sp.port);
  // Stops inside a header value, without a line end, so the request never becomes complete.
  std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(sp.port) + "\r\nX-Slow: a";
  ::send(slow, head.data(), head.size(), MSG_NOSIGNAL);
  std::string got = readAll(slow);
  auto waited = std::chrono::steady_clock::now() - start;
  // readAll also returns when its receive times out. A further receive that ends with 0 shows that
  // the service really closed the connection.
  EXPECT_TRUE(closedByService(slow)) << "the stalled client was never dropped";
  ::close(slow);
  EXPECT_EQ(got, "");
  // Not before the head limit: no shorter limit of the library on a single read cuts in first.
  EXPECT_GE(waited, orv::kHeaderReadLimit);
  EXPECT_LT(waited, 2 * orv::kHeaderReadLimit);
}

TEST(Service, ManyClientsAreHeardWhileTheServiceIsBusy) {
  auto sp = ServiceProcess::start();
  // While the service does not accept, the system completes the connections of 50 clients.
  ::kill(sp.pid, SIGSTOP);
  std::vector<pollfd> pending;
  for (int i = 0; i < 50; ++i) {
    // Non-blocking, so a connection the system does not complete cannot hang the test; its state
    // is asked for later with poll.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(sp.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    pending.push_back({fd, POLLOUT, 0});
  }
  // Gives the system time to finish the connections. The poll then only takes their state, and it
  // runs before SIGCONT, so none of them can owe its success to the service accepting it.
  std::this_thread::sleep_for(500ms);
  ::poll(pending.data(), pending.size(), 0);
  ::kill(sp.pid, SIGCONT);
  auto connected = std::ranges::count_if(pending, [](const pollfd& p) { return (p.revents & POLLOUT) != 0; });
  for (auto& p : pending) ::close(p.fd);
  EXPECT_EQ(connected, 50);
}

TEST(Service, KeepAliveConnectionsServeManyRequests) {
  auto sp = ServiceProcess::start();
  auto c = client(sp);
  // Has to be switched on: by default the client closes its connection after each request.
  c.set_keep_alive(true);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(c.Get("/api/health")->status, 200) << i;
}

TEST(Service, LogShowsTheStartedLine) {
  auto sp = ServiceProcess::start();
  std::string log = sp.log();
  // The pattern must match the whole log, so another line before or after this one fails the test.
  std::regex line(R"(^ORV \d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Orvanta desktop service started at http://127\.0\.0\.1:\d+/\n$)");
  EXPECT_TRUE(std::regex_match(log, line)) << log;
  // The mask leaves the read, write and execute bits: the owner may write the log, everyone else
  // may only read it.
  EXPECT_EQ(fs::status(fs::path(sp.cacheHome) / "Orvanta" / "Orvanta-v7-0-12.log").permissions() & fs::perms::all,
            fs::perms(0644));
}

// Runs the program to its end with the given arguments, without a display.
struct Finished {
  int status;
  std::string log;
};
Finished runToEnd(std::vector<std::string> args) {
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
  // characters.
  char dirTemplate[] = "/tmp/orv-run-XXXXXX";
  std::string cache = ::mkdtemp(dirTemplate);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // Copied before unsetenv, which may invalidate the pointer from getenv. The environment belongs
  // to the whole test process and the program inherits it, so the value is put back after the run
  // for later tests.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  ::unsetenv("DISPLAY");
  args.insert(args.begin(), ORVANTA_BIN);
  auto outcome = orv::runProgram(args);
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  // Read after the program has ended, when the log is complete, and before its directory is
  // removed. If no log was written, the text is empty.
  std::ifstream in(fs::path(cache) / "Orvanta" / "Orvanta-v7-0-12.log");
  std::string log((std::istreambuf_iterator<char>(in)), {});
  fs::remove_all(cache);
  // The value -99 marks a program that could not be run; a normal exit status lies between 0 and
  // 255.
  return {outcome ? outcome->exitStatus : -99, log};
}

TEST(Service, WithoutADisplayTheDesktopFailsCleanly) {
  auto done = runToEnd({});
  // The missing display shows up in the log only: the exit status is still 0, so a caller cannot
  // tell from it that no window opened.
  EXPECT_EQ(done.status, 0);
  EXPECT_NE(done.log.find("Orvanta desktop service started at "), std::string::npos);
  EXPECT_NE(done.log.find(" desktop window error: "), std::string::npos) << done.log;
}

TEST(Service, CommandLineHelpAndErrors) {
  // A refused command line gives 2, which sets it apart from a help request and from a run whose
  // window failed, both 0.
  EXPECT_EQ(runToEnd({"-help"}).status, 0);
  EXPECT_EQ(runToEnd({"-unknown"}).status, 2);
  EXPECT_EQ(runToEnd({"-no-window=perhaps"}).status, 2);
}
