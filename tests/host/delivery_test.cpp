/*
 * Checks how the embedded front end is delivered, by calling serveFrontEnd on a small tree without
 * opening a socket. A known file is answered with its content, index.html and folder names are
 * redirected, and other paths get the page itself, so that routes of the front end can be loaded
 * directly. The lookup of names and the choice of content types, on which these answers rest, also
 * have tests of their own.
 */
#include "delivery.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Folders have no entries of their own: assets and assets/flags exist just as the beginnings of
// file names.
const EmbeddedFile kTree[] = {
    {"index.html", "<!doctype html>page"},
    {"app.js", "export {};"},
    {"app.css", "body{}"},
    {"assets/icon.png", "\x89PNG\r\n\x1a\nxx"},
    {"assets/Orvanta.ico", std::string_view("\x00\x00\x01\x00xx", 6)},
    {"assets/flags/de.svg", "<svg/>"},
};

// Fills in the request fields by hand. The path is the target up to the question mark, or the
// whole target when there is none.
httplib::Response serve(const std::string& target) {
  httplib::Request req;
  req.method = "GET";
  req.target = target;
  req.path = target.substr(0, target.find('?'));
  httplib::Response res;
  serveFrontEnd(kTree, req, res);
  return res;
}

}  // namespace

TEST(FrontEnd, AnswersByTheServingRules) {
  struct Case {
    std::string target;
    int status;  // -1: left for the server to fill (200, or 206 for a range)
    std::string location;
    std::string type;
    std::string body;
  };
  // Redirects are relative and keep the query. From /assets/flags?x the answer flags/?x resolves
  // against /assets/ and leads to /assets/flags/?x, so the last part of the name is enough.
  const Case cases[] = {
      {"/", -1, "", "text/html; charset=utf-8", "<!doctype html>page"},
      {"/?desktop_session=ORV-1", -1, "", "text/html; charset=utf-8", "<!doctype html>page"},
      {"/app.js", -1, "", "text/javascript; charset=utf-8", "export {};"},
      {"/app.css", -1, "", "text/css; charset=utf-8", "body{}"},
      {"/assets/icon.png", -1, "", "image/png", "\x89PNG\r\n\x1a\nxx"},
      {"/assets/flags/de.svg", -1, "", "image/svg+xml", "<svg/>"},
      {"/index.html", 301, "./", "text/html; charset=utf-8", ""},
      {"/index.html?a=1&b=2", 301, "./?a=1&b=2", "text/html; charset=utf-8", ""},
      {"/assets", 301, "assets/", "", ""},
      {"/assets/flags?x", 301, "flags/?x", "", ""},
      // Never a listing: a folder with its slash is not a clean name and gets the page.
      {"/assets/", -1, "", "text/html; charset=utf-8", "<!doctype html>page"},
      {"/no/such/route", -1, "", "text/html; charset=utf-8", "<!doctype html>page"},
      {"/api/health/", -1, "", "text/html; charset=utf-8", "<!doctype html>page"},
      // The type comes from the requested name, even when the page answers.
      {"/missing.js", -1, "", "text/javascript; charset=utf-8", "<!doctype html>page"},
      {"/../app.js", -1, "", "text/javascript; charset=utf-8", "<!doctype html>page"},
      {"/assets/../app.js", -1, "", "text/javascript; charset=utf-8", "<!doctype html>page"},
  };
  for (const auto& c : cases) {
    auto res = serve(c.target);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.get_header_value("Location"), c.location);
    EXPECT_EQ(res.get_header_value("Content-Type"), c.type);
    EXPECT_EQ(res.body, c.body);
    // These three headers are required on redirects as well as on content.
    EXPECT_EQ(res.get_header_value("Cache-Control"), "no-store, no-cache, must-revalidate");
    EXPECT_EQ(res.get_header_value("Pragma"), "no-cache");
    EXPECT_EQ(res.get_header_value("X-Content-Type-Options"), "nosniff");
  }
}

TEST(FrontEnd, IconGetsAnImageType) {
  auto type = serve("/assets/Orvanta.ico").get_header_value("Content-Type");
  // Both names are in use for icons, so either one passes.
  EXPECT_TRUE(type == "image/vnd.microsoft.icon" || type == "image/x-icon") << type;
}

TEST(FrontEnd, ContentTypesByExtension) {
  EXPECT_EQ(contentTypeForName("a/b.JPG"), "image/jpeg");
  EXPECT_EQ(contentTypeForName("x.mjs"), "text/javascript; charset=utf-8");
  EXPECT_EQ(contentTypeForName("noext"), "");
  // The dot belongs to the folder, so it does not start an extension.
  EXPECT_EQ(contentTypeForName("dir.d/noext"), "");
}

TEST(WebTree, OnlyCleanRelativeNamesAreLookedUp) {
  // A folder matches just where its name ends at a slash in the tree: "asset" begins
  // "assets/icon.png" but stops amid a name, so it is missing. Dot segments, doubled slashes and
  // leading or trailing slashes are not resolved but refused.
  const std::pair<std::string_view, TreeEntry> cases[] = {
      {"index.html", TreeEntry::file},     {"assets", TreeEntry::folder},    {"assets/flags", TreeEntry::folder},
      {"assets/", TreeEntry::missing},     {"/index.html", TreeEntry::missing}, {"./index.html", TreeEntry::missing},
      {"assets//icon.png", TreeEntry::missing}, {"assets/../index.html", TreeEntry::missing}, {"", TreeEntry::missing},
      {"asset", TreeEntry::missing},       {"assets/icon.pn", TreeEntry::missing},
  };
  for (const auto& [name, entry] : cases) EXPECT_EQ(lookupWebEntry(kTree, name), entry) << name;
}
