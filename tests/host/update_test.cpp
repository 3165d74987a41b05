// The update check and the download page, in the process, against a local HTTPS update server.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tls_test_server.h"
#include "update.h"

using namespace orv;

// Outer blanks go first, then one "v" and after it one "V", in that order, so "vV1.2" gives "1.2"
// while "Vv1.2" gives nothing. A blank may stand between the two letters ("v V1.2") but not
// between "V" and the digits ("V 1.2"). Text with a bad part is dropped whole, not cut short:
// "7.0.16-beta" gives "", not "7.0.16".
TEST(UpdateVersions, NormalizeKeepsOnlyDottedWholeNumbers) {
  // A part must fit a signed 64-bit integer: 9223372036854775807 passes, and one more empties the
  // result. Accepted parts stay as written, so "07.1" keeps its zero and "+1.-2" its signs, but a
  // sign alone or an empty part is refused.
  const std::pair<const char*, const char*> cases[] = {
      {" v7.0.16 ", "7.0.16"}, {"V8", "8"},           {"vV1.2", "1.2"},  {"v V1.2", "1.2"},
      {"7.0.16-beta", ""},     {"7..1", ""},          {"Vv1.2", ""},     {"07.1", "07.1"},
      {"+1.-2", "+1.-2"},      {"9223372036854775807.1", "9223372036854775807.1"},
      {"9223372036854775808.1", ""}, {"", ""},        {"v", ""},         {"7.", ""},
      {"1.+", ""},             {"V 1.2", ""},
  };
  // The quotes in the message make blanks in the input visible when a row fails.
  for (auto [text, normal] : cases) EXPECT_EQ(normalizeVersion(text), normal) << '"' << text << '"';
}

// Text that does not normalise compares as zero, so "7.1-rc1" equals "0", and "-1" is below the
// empty text. Parts count as numbers: "7.0.9" is below "7.0.16" because 9 is less than 16, though
// as plain text it would sort after it.
TEST(UpdateVersions, CompareReadsPartsAsNumbersAndMissingPartsAsZero) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"7.0.16", "7.0.16.0", 0}, {"7.1", "7.0.16", 1}, {"7.0.9", "7.0.16", -1}, {"v7.0.17", "7.0.16", 1},
      {"07.1", "7.1", 0},        {"7.1-rc1", "0", 0},  {"", "0.0.1", -1},       {"-1", "", -1},
      // longer than a short-string buffer
      {"7.0.17.0.0.0.0.0.0", "7.0.16", 1}, {"8.0.0.0.0.0.0.0.0.0", "7.0.16", 1},
      {"7.0.16.0.0.0.0.0.0.1", "7.0.16.0.0.0.0.0.0.0", 1}, {"7.0.16.0.0.0.0.0.0", "7.0.16", 0},
  };
  // Each row also runs with its sides swapped and must give the negated result, so an order that
  // holds in one direction only is caught; equal rows stay at 0.
  for (auto [a, b, order] : cases) {
    EXPECT_EQ(compareVersions(a, b), order) << a << " against " << b;
    EXPECT_EQ(compareVersions(b, a), -order) << b << " against " << a;
  }
}

// The host is compared as a whole name, without regard to case and with one trailing dot allowed.
// "velmora.example." passes and "velmora.example.." does not, and an approved name that is only
// the front of a longer host or part of a query counts for nothing.
TEST(UpdateHosts, OnlyHttpsOnTheMakersOwnHosts) {
  // A port is no reason for refusal here, unlike for a download page. The tests below depend on
  // that, as their manifest URL carries the local server's port.
  const std::pair<const char*, bool> cases[] = {
      {"https://update.velmora.example/update-v2.json", true},
      {"https://velmora.example/", true},
      {"HTTPS://WWW.VELMORA.EXAMPLE./download", true},
      {"https://update.velmora.example:8443/x", true},
      {"http://update.velmora.example/", false},
      {"ftp://velmora.example/", false},
      {"https://elsewhere.example/", false},
      {"https://update.velmora.example.elsewhere.example/", false},
      {"https://velmora.example../", false},
      {"https://elsewhere.example/?u=https://velmora.example/", false},
      {"update.velmora.example/", false},
      {"", false},
  };
  for (auto [url, allowed] : cases) EXPECT_EQ(allowedUpdateHost(url), allowed) << url;
}

namespace {

// The handler is called directly with a request and a response built here, so only the fetch of
// the manifest goes over the network. Each test has its own server and therefore starts with an
// empty list of seen requests.
struct UpdateCheck : testing::Test {
  // The URL names a real update host, so the host rule applies as usual, while the server's client
  // options bring the request to the local server. It is returned by value, so a test can change
  // its copy without touching the next check.
  UpdateConfig config() const {
    return {.manifestURL = server.url("update.velmora.example", "/update-v2.json"), .client = server.clientOptions()};
  }
  httplib::Response check(const UpdateConfig& c) const {
    httplib::Request req;
    req.method = "GET";
    // A fresh httplib response has status -1, so a 200 seen by a test was set by the handler
    // itself.
    httplib::Response res;
    handleUpdateCheck(c, req, res);
    return res;
  }
  httplib::Response check() const { return check(config()); }
  // Every request gets this status and body, unless its path is redirected.
  void serveManifest(const std::string& body, int status = 200, std::map<std::string, std::string> redirects = {}) {
    // A later call replaces what the server answers, which lets one test run through many
    // manifests on a single server.
    server.serveBody(body, status, std::move(redirects), "application/json");
  }
  TlsTestServer server;
};

// Successful answers begin with the running version, 7.0.16 here. The rows choose their manifest
// versions around it, so a change of the program's version changes the expected outcomes too, not
// only this text.
const std::string kAnswerHead = R"({"current_version":"7.0.16","manifest":)";

const auto failed = TlsTestServer::failed;

}  // namespace

// A fault in the manifest is answered with 502 even though the server itself said 200, and the
// message tells which step refused it: the JSON and its types, the version, or the download page.
TEST_F(UpdateCheck, ManifestsAreCheckedNormalisedAndAnswered) {
  // In the first row " v7.0.17 " becomes "7.0.17", the checksum is put in lower case, the message
  // of a single tab is left out, and published_at keeps its blanks. With no download_url given,
  // the answer names the default page.
  struct Case {
    const char* name;
    std::string manifest;
    int status;
    // The whole body is compared, so key order, the final newline and left-out fields matter. A
    // minimum version that does not normalise, such as "x", disappears from the answer, whereas
    // "mandatory" is written even when the manifest lacks it.
    std::string answer;
  } cases[] = {
      {"a newer version, fields trimmed, names in any case, unknown fields ignored",
       R"({"Latest_Version":" v7.0.17 ","TITLE":"  New  ","message":"\t","sha256":" ABC123 ",)"
       R"("published_at":" 2025-05-01 ","extra":[1,{"a":2}],"mandatory":false})",
       200,
       kAnswerHead + R"({"latest_version":"7.0.17","title":"New","download_url":"https://update.velmora.example/",)"
                     R"("sha256":"abc123","mandatory":false,"published_at":" 2025-05-01 "},"ok":true,"update_available":true})" "\n"},
      {"the same version, with an approved download host in capitals and a trailing dot, answered as it will be opened",
       R"({"latest_version":"7.0.16","download_url":" HTTPS://WWW.VELMORA.EXAMPLE./get?v=7.0.16#notes "})", 200,
       kAnswerHead + R"({"latest_version":"7.0.16","download_url":"https://www.velmora.example/get?v=7.0.16","mandatory":false},)"
                     R"("ok":true,"update_available":false})" "\n"},
      {"the same version written longer", R"({"latest_version":"7.0.16.0"})", 200,
       kAnswerHead + R"({"latest_version":"7.0.16.0","download_url":"https://update.velmora.example/","mandatory":false},)"
                     R"("ok":true,"update_available":false})" "\n"},
      {"a minimum above this version makes the update mandatory",
       R"({"latest_version":"7.1","minimum_version":"7.0.17","mandatory":false})", 200,
       kAnswerHead + R"({"latest_version":"7.1","minimum_version":"7.0.17","download_url":"https://update.velmora.example/",)"
                     R"("mandatory":true},"ok":true,"update_available":true})" "\n"},
      {"a minimum of this version leaves the manifest's word",
       R"({"latest_version":"7.1","minimum_version":"7.0.16","mandatory":false})", 200,
       kAnswerHead + R"({"latest_version":"7.1","minimum_version":"7.0.16","download_url":"https://update.velmora.example/",)"
                     R"("mandatory":false},"ok":true,"update_available":true})" "\n"},
      {"a newer version written long",
       R"({"latest_version":"7.0.17.0.0.0.0.0.0"})", 200,
       kAnswerHead + R"({"latest_version":"7.0.17.0.0.0.0.0.0","download_url":"https://update.velmora.example/",)"
                     R"("mandatory":false},"ok":true,"update_available":true})" "\n"},
      {"a minimum written long makes the update mandatory",
       R"({"latest_version":"8.0.0.0.0.0.0.0.0.0","minimum_version":"8.0.0.0.0.0.0.0.0.0"})", 200,
       kAnswerHead + R"({"latest_version":"8.0.0.0.0.0.0.0.0.0","minimum_version":"8.0.0.0.0.0.0.0.0.0",)"
                     R"("download_url":"https://update.velmora.example/","mandatory":true},"ok":true,"update_available":true})" "\n"},
      {"a mandatory manifest stays mandatory", R"({"latest_version":"7.0.17","mandatory":true,"minimum_version":"x"})",
       200,
       kAnswerHead + R"({"latest_version":"7.0.17","download_url":"https://update.velmora.example/","mandatory":true},)"
                     R"("ok":true,"update_available":true})" "\n"},
      {"a pre-release version", R"({"latest_version":"7.1-rc1"})", 502, failed("update manifest has no version")},
      {"no version", R"({"title":"7.0.17"})", 502, failed("update manifest has no version")},
      {"not JSON", "<html>", 502, failed("update manifest is not valid JSON")},
      {"not an object", R"(["7.0.17"])", 502, failed("update manifest is not valid JSON")},
      {"a number for a text", R"({"latest_version":7})", 502, failed("update manifest is not valid JSON")},
      {"a text for the flag", R"({"latest_version":"7.0.17","mandatory":"yes"})", 502,
       failed("update manifest is not valid JSON")},
      {"a download page over http", R"({"latest_version":"7.0.17","download_url":"http://update.velmora.example/"})", 502,
       failed("update download URL is not approved")},
      {"a download page elsewhere", R"({"latest_version":"7.0.17","download_url":"https://elsewhere.example/"})", 502,
       failed("update download URL is not approved")},
      {"a download page that a browser reads as elsewhere",
       R"({"latest_version":"7.0.17","download_url":"https://evil.example\\@update.velmora.example/"})", 502,
       failed("update download URL is not approved")},
      {"a download page with a user", R"({"latest_version":"7.0.17","download_url":"https://u:p@velmora.example/"})", 502,
       failed("update download URL is not approved")},
      {"a download page on another port", R"({"latest_version":"7.0.17","download_url":"https://velmora.example:8443/"})",
       502, failed("update download URL is not approved")},
  };
  for (const auto& c : cases) {
    serveManifest(c.manifest);
    auto res = check();
    EXPECT_EQ(res.status, c.status) << c.name;
    EXPECT_EQ(res.body, c.answer) << c.name;
    EXPECT_EQ(res.get_header_value("Content-Type"), "application/json") << c.name;
  }
}

// The two checks differ only in the manifest URL's own query, which has to be merged with the
// parameters that the check adds.
TEST_F(UpdateCheck, AsksWithTheVersionAFreshStampAndNoCaching) {
  serveManifest(R"({"latest_version":"7.0.16"})");
  auto withQuery = config();
  // The query is rebuilt in key order: "z=1&app=6.0&a=b+c" is sent as _ts, a, app, z. The URL's
  // own app=6.0 gives way to the running version, and the other values survive, the plus sign
  // included.
  withQuery.manifestURL += "?z=1&app=6.0&a=b+c";
  ASSERT_EQ(check().status, 200);
  ASSERT_EQ(check(withQuery).status, 200);
  auto seen = server.seen();
  // One request for each check; the entries are indexed below, so a wrong count has to stop the
  // test here.
  ASSERT_EQ(seen.size(), 2u);
  // The stamp changes from run to run, so only its 19 digits are matched. regex_match must cover
  // the whole target, which makes an extra or misplaced parameter fail.
  EXPECT_TRUE(std::regex_match(seen[0].target, std::regex(R"(/update-v2\.json\?_ts=\d{19}&app=7\.0\.16)"))) << seen[0].target;
  EXPECT_TRUE(std::regex_match(seen[1].target, std::regex(R"(/update-v2\.json\?_ts=\d{19}&a=b\+c&app=7\.0\.16&z=1)")))
      << seen[1].target;
  const std::pair<const char*, const char*> headers[] = {{"Accept", "application/json"},
                                                         {"User-Agent", "Orvanta/7.0.16"},
                                                         {"Cache-Control", "no-cache, no-store, max-age=0"},
                                                         {"Pragma", "no-cache"}};
  for (auto [name, value] : headers) {
    // Asserted before the lookup, because find would give end() for a missing header and that must
    // not be dereferenced.
    ASSERT_EQ(seen[0].headers.count(name), 1u) << name;
    EXPECT_EQ(seen[0].headers.find(name)->second, value);
  }
  // The server is addressed by the maker's name and not by its loopback address, with the port
  // because it is not the default one for HTTPS.
  EXPECT_EQ(seen[0].host, "update.velmora.example:" + std::to_string(server.port()));
}

// A URL that cannot be used is a fault on this side and gives 500; a server that cannot be reached
// or trusted gives 502. An error status from the server is named in the message.
TEST_F(UpdateCheck, ServerFailuresAreTold) {
  serveManifest("missing", 404);
  EXPECT_EQ(check().body, failed("update server returned HTTP 404"));

  auto unparsable = config();
  // With neither scheme nor host there is nothing to connect to.
  unparsable.manifestURL = "update-v2.json";
  auto res = check(unparsable);
  EXPECT_EQ(res.status, 500);
  EXPECT_EQ(res.body, failed("update URL is invalid"));

  auto untrusted = config();
  // Without the CA file the local server's certificate has no known issuer, so the TLS handshake
  // has to fail. The answer does not go into that and only calls the server unavailable.
  untrusted.client.caFile.clear();
  res = check(untrusted);
  EXPECT_EQ(res.status, 502);
  EXPECT_EQ(res.body, failed("update server is unavailable"));
}

TEST_F(UpdateCheck, ManifestsUpTo65536BytesAreRead) {
  const std::string manifest = R"({"latest_version":"7.0.17"})";
  // Blanks after the object keep the JSON valid, so the length alone decides. The manifest has 27
  // bytes and gets 65509 blanks, which makes exactly 65536.
  serveManifest(manifest + std::string(65536 - manifest.size(), ' '));
  EXPECT_EQ(check().status, 200);
  serveManifest(manifest + std::string(65537 - manifest.size(), ' '));
  auto res = check();
  EXPECT_EQ(res.status, 502);
  // This is not the message for bad JSON: the one byte too many is refused for the size, not
  // because a cut-off text failed to parse.
  EXPECT_EQ(res.body, failed("update manifest is invalid"));
}

// Every hop is held to the host rule, and the third redirect ends the check. The number of
// requests shows where it stopped.
TEST_F(UpdateCheck, TwoRedirectsAmongTheMakersHostsAreFollowed) {
  const std::string manifest = R"({"latest_version":"7.0.17"})";
  // The URLs carry the local server's port, so hops to different host names all end at the same
  // server. A path without a redirect of its own, such as "/m", gets the manifest.
  auto at = [this](const std::string& host, const std::string& path) { return server.url(host, path); };
  struct Case {
    const char* name;
    std::map<std::string, std::string> redirects;
    int status;
    // The first request counts too. "Twice" asks for /update-v2.json, /a and /m, which makes 3; "a
    // third time" also makes 3, because /b answers with a redirect and /m is no longer asked.
    std::size_t requests;
  } cases[] = {
      {"to the web host", {{"/update-v2.json", at("www.velmora.example", "/m")}}, 200, 2},
      {"twice, the second one relative",
       {{"/update-v2.json", at("velmora.example", "/a")}, {"/a", "/m"}}, 200, 3},
      {"to a foreign host, which is never asked", {{"/update-v2.json", at("elsewhere.example", "/m")}}, 502, 1},
      {"over http", {{"/update-v2.json", "http://update.velmora.example/m"}}, 502, 1},
      {"a third time",
       {{"/update-v2.json", at("velmora.example", "/a")}, {"/a", "/b"}, {"/b", "/m"}}, 502, 3},
  };
  // The server's list grows over all the cases, so each case counts from the previous total: the
  // first leaves 2, and the second raises it to 5.
  std::size_t before = 0;
  for (const auto& c : cases) {
    serveManifest(manifest, 200, c.redirects);
    auto res = check();
    EXPECT_EQ(res.status, c.status) << c.name << ": " << res.body;
    // All refusals share one message, so only the request count below tells a foreign host that
    // was never asked (1) from a redirect too many (3).
    if (c.status == 502) {
      EXPECT_EQ(res.body, failed("update server is unavailable")) << c.name;
    }
    EXPECT_EQ(server.seen().size() - before, c.requests) << c.name;
    before = server.seen().size();
  }
}

TEST(UpdateOpenPage, OpensOnlyApprovedPagesAsWrittenBack) {
  std::vector<std::string> opened;
  // Stands for the desktop's opener and only records what it is given. The list is captured by
  // reference and so has to outlive the config.
  UpdateConfig config{.openURL = [&opened](const std::string& url) -> Result<void> {
    opened.push_back(url);
    return {};
  }};
  // A body that cannot be read as an object with a text URL is "invalid"; a URL that was read and
  // refused, or is missing as in "{}", is "not approved". In these raw strings the two backslashes
  // are JSON's escape for one. Even an empty user or the default port 443 is refused.
  const std::tuple<const char*, int, std::string> cases[] = {
      {"", 400, failed("invalid update URL")},
      {"{", 400, failed("invalid update URL")},
      {R"(["https://velmora.example/"])", 400, failed("invalid update URL")},
      {R"({"url":5})", 400, failed("invalid update URL")},
      {"{}", 400, failed("update URL is not approved")},
      {R"({"url":"http://update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://elsewhere.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://update.velmora.example.elsewhere.example/"})", 400, failed("update URL is not approved")},
      // A browser reads a backslash as a slash: this one opens elsewhere.example.
      {R"({"url":"https://elsewhere.example\\@update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://update.velmora.example/get\\x"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://user@update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://user:pw@update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://:pw@update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://@update.velmora.example/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://update.velmora.example:8443/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://update.velmora.example:443/"})", 400, failed("update URL is not approved")},
      {R"({"url":"https://[::1]/"})", 400, failed("update URL is not approved")},
      {R"({"URL":" https://www.velmora.example/download?v=7.0.17 ","other":1})", 200, "{\"ok\":true}\n"},
      // Opened as rebuilt from its parts: the approved name, the path and the query.
      {R"({"url":"HTTPS://Velmora.Example./a/../get%20it?x=1&y=%41#part"})", 200, "{\"ok\":true}\n"},
  };
  for (const auto& [body, status, answer] : cases) {
    httplib::Request req;
    req.method = "POST";
    req.body = body;
    httplib::Response res;
    handleOpenUpdatePage(config, req, res);
    EXPECT_EQ(res.status, status) << body;
    EXPECT_EQ(res.body, answer) << body;
  }
  // Compared once after the loop, this also proves that no refused row reached the opener. In the
  // last row the scheme and host are put in lower case, the trailing dot and the fragment go,
  // "/a/.." is resolved, and %20 and %41 stay encoded.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.velmora.example/download?v=7.0.17",
                                              "https://velmora.example/get%20it?x=1&y=%41"}));

  // The URL is an approved one, so the 500 can only come from the opener's failure. Its own text,
  // "no handler", is not passed on to the page.
  config.openURL = [](const std::string&) -> Result<void> { return fail("no handler"); };
  httplib::Request req;
  req.body = R"({"url":"https://velmora.example/"})";
  httplib::Response res;
  handleOpenUpdatePage(config, req, res);
  EXPECT_EQ(res.status, 500);
  EXPECT_EQ(res.body, failed("could not open the download page"));
}
