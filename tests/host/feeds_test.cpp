// The feed fetch proxy, in the process, against a local HTTPS server reached under public names.
#include <gtest/gtest.h>

#include <map>

#include "common/json.h"
#include "feeds.h"
#include "tls_test_server.h"

using namespace orv;

// True means refused. The host is judged as text here, without a name lookup, so an ordinary name
// passes; where a name leads is tested separately below.
TEST(FeedHosts, LocalAndPrivateAddressesAreRefusedOtherHostsPass) {
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},           {" LocalHost ", true},        {"x.localhost", true},
      {"api.localhost.", true},      {"localhost.example", false}, {"127.0.0.1", true},
      {"127.1.2.3", true},           {"127.1", true},              {"2130706433", true},
      {"::1", true},                 {"[::1]", true},              {"[::ffff:127.0.0.1]", true},
      {"::ffff:8.8.8.8", false},     {"10.1.2.3", true},           {"9.255.255.255", false},
      {"11.0.0.0", false},           {"172.15.255.255", false},    {"172.16.0.0", true},
      {"172.31.255.255", true},      {"172.32.0.0", false},        {"192.168.0.5", true},
      {"192.169.0.1", false},        {"fc00::1", true},            {"fdff::1", true},
      {"fe00::1", false},            {"0.0.0.0", true},            {"0.0.0.1", true},
      {"0.1.2.3", true},             {"0.255.255.255", true},      {"1.0.0.0", false},
      {"::127.0.0.1", true},         {"[::127.0.0.1]", true},      {"::7f00:1", true},
      {"::10.1.2.3", true},          {"::0.1.2.3", true},          {"::8.8.8.8", false},
      {"::", true},                  {"[::]", true},               {"169.254.169.254", true},
      {"169.253.0.1", false},        {"fe80::1", true},            {"fe80::1%eth0", true},
      {"febf::1", true},             {"fec0::1", false},           {"224.0.0.1", true},
      {"224.0.0.255", true},         {"224.0.1.1", false},         {"ff02::1", true},
      {"ff05::1", false},            {"8.8.8.8", false},           {"2001:4860:4860::8888", false},
      {"feeds.example.com", false},  {"", false},                   {"127.0.0.1.", true},
  };
  for (auto [host, blocked] : cases) EXPECT_EQ(blockedDataSourceHost(host), blocked) << '"' << host << '"';
}

namespace {

const auto failed = TlsTestServer::failed;

const std::string kBadFeed = "provider response must be UTF-8 JSON/CSV and no larger than 16 MB";
const std::string kRefusedURL = "use an approved public HTTPS provider URL";

// Calls the handlers directly while their outgoing requests really reach the local TLS server.
// GoogleTest builds a new fixture for each test, so the list of requests seen starts empty, but
// within a test it keeps growing.
struct FeedFetch : testing::Test {
  // The server's own address is let through, as the program never does.
  FeedsConfig config() const {
    // Built anew on each call, so a test can change its own copy without affecting later fetches.
    return {.openPliURL = server.url("lists.example", "/OpenPLi/tuxbox-xml/master/xml/satellites.xml"),
            .client = server.clientOptions(),
            .allowedAddresses = {"127.0.0.1"}};
  }
  httplib::Response fetch(const json& request, const FeedsConfig& c) const {
    httplib::Request req;
    req.method = "POST";
    req.body = request.dump();
    httplib::Response res;
    handleFetchDataSource(c, req, res);
    return res;
  }
  httplib::Response fetch(const json& request) const { return fetch(request, config()); }
  httplib::Response fetchOpenPli(const std::string& method = "GET") const {
    httplib::Request req;
    req.method = method;
    httplib::Response res;
    handleFetchOpenPli(config(), req, res);
    return res;
  }
  std::string url(const std::string& path, const std::string& host = "feed.example") const { return server.url(host, path); }
  // Every request gets this body, unless its path is redirected.
  void serve(const std::string& body, int status = 200, std::map<std::string, std::string> redirects = {},
             const std::string& type = "text/csv; charset=utf-8") {
    server.serveBody(body, status, std::move(redirects), type);
  }
  TlsTestServer server;
};

}  // namespace

TEST_F(FeedFetch, AFeedIsAnsweredWithItsNameHostAndContentType) {
  serve("Satellite;Freq\nAstra;10744\n");
  // The key in capitals, the blanks around the address and the unknown member must all be
  // tolerated.
  auto res = fetch({{"URL", " " + url("/feeds/data.csv?x=1") + " "}, {"other", 1}});
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(res.body, R"({"content":"Satellite;Freq\nAstra;10744\n","content_type":"text/csv; charset=utf-8",)"
                      R"("host":"feed.example","name":"data.csv","ok":true})" "\n");
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  const std::pair<const char*, const char*> headers[] = {{"Accept", "application/json,text/csv,text/plain;q=0.9"},
                                                         {"User-Agent", "Orvanta/7.0.16"}};
  for (auto [name, value] : headers) {
    // A count of one also rules out a second value added beside the client's own.
    ASSERT_EQ(seen[0].headers.count(name), 1u) << name;
    EXPECT_EQ(seen[0].headers.find(name)->second, value);
  }
  EXPECT_EQ(seen[0].headers.count("Authorization") + seen[0].headers.count("X-API-Key"), 0u) << "no key, no key headers";
}

TEST_F(FeedFetch, TheSatelliteIsEscapedIntoEveryPlaceholderAndNamesTheFeed) {
  // The empty type makes the server send no Content-Type, which the last check in the loop relies
  // on.
  serve("[]", 200, {}, "");
  // The satellite is trimmed and escaped as in a query, even within the path: a space becomes +, a
  // slash %2F and the two bytes of the u-umlaut %C3%BC, while ~ stays. The name is the last path
  // segment that is not empty, unescaped and without the query, so /feeds//?s= gives feeds; with
  // no segment it is live-feed.json.
  struct Case {
    const char* satellite;
    const char* path;
    const char* target;
    const char* name;
  } cases[] = {
      {"19.2E", "/tp/{satellite}.json?sat={satellite}", "/tp/19.2E.json?sat=19.2E", "19.2E.json"},
      {" Hot Bird 13E ", "/tp?a={satellite}&b={satellite}", "/tp?a=Hot+Bird+13E&b=Hot+Bird+13E", "tp"},
      {"T\xC3\xBCrksat/42E~", "/q?s={satellite}", "/q?s=T%C3%BCrksat%2F42E~", "q"},
      {"", "/feeds/{satellite}/?s={satellite}", "/feeds//?s=", "feeds"},
      {"", "/?s=1", "/?s=1", "live-feed.json"},
      {"", "", "/", "live-feed.json"},
      {"", "/a%20b.json", "/a%20b.json", "a b.json"},
  };
  for (const auto& c : cases) {
    auto res = fetch({{"url", url(c.path)}, {"satellite", c.satellite}});
    ASSERT_EQ(res.status, 200) << c.path << ": " << res.body;
    EXPECT_EQ(server.seen().back().target, c.target) << c.path;
    auto answer = json::parse(res.body);
    EXPECT_EQ(answer["name"], c.name) << c.path;
    EXPECT_EQ(answer["content_type"], "") << "no Content-Type header";
  }
}

TEST_F(FeedFetch, TheKeyGoesOnlyToTheHostNamedInTheURL) {
  // The chain goes from /start to /same on feed.example, then to /other on mirror.example and back
  // to /back on feed.example. The third request must go without the key and the fourth must carry
  // it again, so the host is compared on each hop rather than the key being dropped for good.
  serve("[]", 200,
        {{"/start", url("/same")}, {"/same", url("/other", "mirror.example")}, {"/other", url("/back")}});
  auto res = fetch({{"url", url("/start")}, {"api_key", "  s3cret  "}});
  ASSERT_EQ(res.status, 200) << res.body;
  EXPECT_EQ(json::parse(res.body)["host"], "feed.example") << "the host as given, not a redirect target";
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 4u);
  const std::pair<const char*, bool> keyed[] = {{"/start", true}, {"/same", true}, {"/other", false}, {"/back", true}};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].target, keyed[i].first);
    // A dash stands for a missing header, which keeps it apart from one sent empty.
    auto header = [&](const char* name) { return seen[i].headers.count(name) ? seen[i].headers.find(name)->second : "-"; };
    // The blanks around the key given above must be gone.
    EXPECT_EQ(header("Authorization"), keyed[i].second ? "Bearer s3cret" : "-") << seen[i].target;
    EXPECT_EQ(header("X-API-Key"), keyed[i].second ? "s3cret" : "-") << seen[i].target;
  }

  // A line break in the key would otherwise end its header and begin another one, so the fetch
  // must fail instead.
  res = fetch({{"url", url("/x")}, {"api_key", "a\r\nX-Injected: 1"}});
  EXPECT_EQ(res.status, 502);
  EXPECT_EQ(res.body, failed("provider connection failed: a request header holds a control character"));
}

TEST_F(FeedFetch, RefusedURLsAreNeverAsked) {
  serve("[]");
  auto port = std::to_string(server.port());
  // The loopback addresses use the port the test server listens on, so a request sent by mistake
  // could arrive and be counted.
  const std::pair<std::string, std::string> cases[] = {
      {"http://feed.example:" + port + "/x", kRefusedURL},
      {"ftp://feed.example/x", kRefusedURL},
      {"feed.example/x", kRefusedURL},
      {"", kRefusedURL},
      {"https://localhost:" + port + "/x", kRefusedURL},
      {"https://api.localhost:" + port + "/x", kRefusedURL},
      {"https://127.0.0.1:" + port + "/x", kRefusedURL},
      {"https://[::1]:" + port + "/x", kRefusedURL},
      {"https://{satellite}:" + port + "/x", kRefusedURL},
  };
  for (const auto& [address, message] : cases) {
    // The satellite is a loopback address, so the {satellite} host would lead there if it were
    // filled in.
    auto res = fetch({{"url", address}, {"satellite", "127.0.0.1"}});
    EXPECT_EQ(res.status, 400) << address;
    EXPECT_EQ(res.body, failed(message)) << address;
  }
  EXPECT_EQ(fetch({{"url", "HTTPS://feed.example:" + port + "/x"}}).status, 200) << "the scheme in any case";
  // The one request seen is that of the HTTPS address just above; the refused ones added none.
  EXPECT_EQ(server.seen().size(), 1u);
}

TEST_F(FeedFetch, ANameLeadingToALocalAddressIsRefusedOnEveryHop) {
  serve("[]");
  auto unpinned = config();
  unpinned.allowedAddresses.clear();
  auto res = fetch({{"url", url("/x")}}, unpinned);
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, failed(kRefusedURL)) << "a public name whose address is loopback";

  // Only the name's own address in the resolve list is asked about: nothing is connected to it.
  const std::pair<const char*, const char*> addresses[] = {
      {"127.0.0.2", "127.0.0.2"}, {"0.1.2.3", "0.1.2.3"}, {"[::127.0.0.1]", "::127.0.0.1"}, {"[::ffff:10.0.0.1]", "::ffff:10.0.0.1"}};
  for (auto [address, shown] : addresses) {
    auto withInternal = config();
    withInternal.client.resolve.push_back("internal.example:" + std::to_string(server.port()) + ":" + address);
    serve("[]", 200, {{"/x", url("/y", "internal.example")}});
    auto before = server.seen().size();
    res = fetch({{"url", url("/x")}}, withInternal);
    EXPECT_EQ(res.status, 502) << address;
    EXPECT_EQ(res.body, failed("provider connection failed: the host's address " + std::string(shown) + " is not a public address"))
        << address;
    // One request is the first hop, /x; the redirect to /y must be refused before anything is
    // sent.
    EXPECT_EQ(server.seen().size() - before, 1u) << address;
  }
}

TEST_F(FeedFetch, RedirectsAreCheckedAndCounted) {
  auto port = std::to_string(server.port());
  const std::string refused = "provider connection failed: redirect to a URL that is not an approved public HTTPS URL";
  std::map<std::string, std::string> ten;
  // The paths run from /0 to /10: ten redirects and eleven requests, which is still allowed.
  for (int i = 0; i < 10; ++i) ten["/" + std::to_string(i)] = "/" + std::to_string(i + 1);
  auto eleven = ten;
  // The eleventh redirect is answered by the eleventh request but not followed, so this case also
  // counts eleven requests before it fails.
  eleven["/10"] = "/11";
  struct Case {
    const char* name;
    std::map<std::string, std::string> redirects;
    std::string answer;  // empty: fetched
    std::size_t requests;
  } cases[] = {
      {"ten redirects", ten, "", 11},
      {"eleven", eleven, failed("provider connection failed: too many redirects"), 11},
      {"to http", {{"/0", "http://feed.example:" + port + "/1"}}, failed(refused), 1},
      {"to loopback", {{"/0", "https://127.0.0.1:" + port + "/1"}}, failed(refused), 1},
      {"to a mapped loopback", {{"/0", "https://[::ffff:127.0.0.1]:" + port + "/1"}}, failed(refused), 1},
      {"to localhost", {{"/0", "https://localhost:" + port + "/1"}}, failed(refused), 1},
  };
  // The server keeps its requests from case to case, so each case is counted from the total before
  // it.
  std::size_t before = 0;
  for (const auto& c : cases) {
    serve("[]", 200, c.redirects);
    auto res = fetch({{"url", url("/0")}});
    EXPECT_EQ(res.status, c.answer.empty() ? 200 : 502) << c.name << ": " << res.body;
    if (!c.answer.empty()) {
      EXPECT_EQ(res.body, c.answer) << c.name;
    }
    EXPECT_EQ(server.seen().size() - before, c.requests) << c.name;
    before = server.seen().size();
  }
}

TEST_F(FeedFetch, BodiesUpTo16MiBOfUTF8ArePassedOn) {
  const std::string head = "Satellite;Freq\n\xC3\xA9";
  // The body is exactly 16 * 1024 * 1024 = 16777216 bytes, counting the two-byte letter at the end
  // of the head as two.
  serve(head + std::string(16777216 - head.size(), 'x'));
  auto res = fetch({{"url", url("/big.csv")}});
  ASSERT_EQ(res.status, 200);
  // The reference avoids copying 16 MiB just to measure it.
  EXPECT_EQ(json::parse(res.body)["content"].get_ref<const std::string&>().size(), 16777216u);

  // One byte over the limit, a two-byte letter cut after its first byte, and a Latin-1 letter,
  // which is not valid UTF-8.
  const std::string cases[] = {head + std::string(16777217 - head.size(), 'x'), "Satellite;Freq\n\xC3", "caf\xE9"};
  for (const auto& body : cases) {
    serve(body);
    res = fetch({{"url", url("/bad.csv")}});
    EXPECT_EQ(res.status, 502);
    EXPECT_EQ(res.body, failed(kBadFeed)) << body.size();
  }
}

// A body cut off after the head is a failed connection, as a time-out amid it is; only a body
// too large or not UTF-8 is the provider's fault.
TEST_F(FeedFetch, ABodyCutOffIsAFailedConnection) {
  // Fifteen bytes are the whole first line. Returning false then ends the response without the
  // closing chunk, which lets the client tell a cut body from a complete one. The path is not
  // looked at, so the same answer serves both handlers.
  server.serve([](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/csv", [](std::size_t, httplib::DataSink& sink) {
      sink.write("Satellite;Freq\n", 15);
      return false;  // the connection ends amid the body
    });
  });
  auto res = fetch({{"url", url("/cut.csv")}});
  EXPECT_EQ(res.status, 502);
  EXPECT_TRUE(res.body.starts_with(R"({"error":"provider connection failed: )")) << res.body;
  res = fetchOpenPli();
  EXPECT_EQ(res.status, 502);
  EXPECT_TRUE(res.body.starts_with(R"({"error":"OpenPLi connection failed: )")) << res.body;
}

TEST_F(FeedFetch, ProviderFailuresAreTold) {
  // The exact comparison below also shows that the provider's error page is not passed on.
  serve("secret error page", 404);
  auto res = fetch({{"url", url("/missing")}});
  EXPECT_EQ(res.status, 502);
  EXPECT_EQ(res.body, failed("provider returned HTTP 404"));

  auto untrusted = config();
  // Without the CA file the test server's certificate cannot be verified, so the fetch must fail
  // as a connection.
  untrusted.client.caFile.clear();
  res = fetch({{"url", url("/x")}}, untrusted);
  EXPECT_EQ(res.status, 502);
  EXPECT_TRUE(res.body.starts_with(R"({"error":"provider connection failed: )")) << res.body;
}

TEST_F(FeedFetch, UnreadableRequestsAreRefused) {
  serve("[]");
  // Text that is not JSON, JSON that is not an object, and fields that are not strings are all
  // refused alike.
  for (const char* body : {"", "{", "[]", R"("https://feed.example/")", R"({"url":5})", R"({"url":"x","api_key":true})",
                           R"({"url":"x","satellite":["19.2E"]})"}) {
    httplib::Request req;
    req.method = "POST";
    req.body = body;
    httplib::Response res;
    handleFetchDataSource(config(), req, res);
    EXPECT_EQ(res.status, 400) << body;
    EXPECT_EQ(res.body, failed("invalid live-source request")) << body;
  }
  // Requests are judged before any connection is made.
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(FeedFetch, TheSatellitesListIsFetchedAndChecked) {
  // The newline before the XML declaration must be accepted and come back unchanged in the
  // content.
  const std::string list = "\n<?xml version=\"1.0\"?>\n<satellites>\n<sat name=\"Astra\"><transponder frequency=\"1\"/></sat>\n</satellites>\n";
  serve(list, 200, {}, "text/plain; charset=utf-8");
  auto res = fetchOpenPli("POST");
  ASSERT_EQ(res.status, 200) << res.body;
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/json");
  // Comparing parsed JSON leaves the order of the members open, but an extra or missing one still
  // fails.
  EXPECT_EQ(json::parse(res.body),
            (json{{"ok", true}, {"content", list}, {"name", "satellites.xml"}, {"host", "lists.example"},
                  {"source", "OpenPLi tuxbox-xml"}, {"source_url", config().openPliURL},
                  {"content_type", "text/plain; charset=utf-8"}}));
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/OpenPLi/tuxbox-xml/master/xml/satellites.xml");
  EXPECT_EQ(seen[0].headers.find("Accept")->second, "application/xml,text/xml,text/plain;q=0.9");
  EXPECT_EQ(seen[0].headers.find("User-Agent")->second, "Orvanta/7.0.16");

  // Spaces after the closing tag bring the list to 2 * 1024 * 1024 = 2097152 bytes without
  // changing its meaning, so size alone separates this body from the one with one more space
  // below.
  const std::string padded = list + std::string(2097152 - list.size(), ' ');
  serve(padded);
  EXPECT_EQ(fetchOpenPli().status, 200) << "exactly 2 MiB";

  const std::string bad = "OpenPLi response was not a valid UTF-8 satellites.xml file";
  // After the oversized body come a list without transponders, a transponder outside a satellites
  // element, and a byte that cannot occur in UTF-8.
  const std::string cases[] = {
      padded + " ",
      "<?xml version=\"1.0\"?><satellites><sat name=\"Astra\"/></satellites>",
      "<transponder/>",
      "<satellites><transponder name=\"\xFF\"/></satellites>",
  };
  for (const auto& body : cases) {
    serve(body);
    res = fetchOpenPli();
    EXPECT_EQ(res.status, 502) << body.size();
    EXPECT_EQ(res.body, failed(bad)) << body.size();
  }

  // The list itself is valid, so the refusal must come from the status.
  serve(list, 503);
  EXPECT_EQ(fetchOpenPli().body, failed("OpenPLi returned HTTP 503"));
  EXPECT_EQ(fetchOpenPli("PUT").status, 405);
}
