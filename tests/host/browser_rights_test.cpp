/*
 * Checks the command line that starts the browser and the selection of X authority entries for one
 * display. The command tests compare lists of words and start no process: with an account, the
 * browser is wrapped in setpriv and an emptied environment; without one, it is the first word
 * itself. The cookie test builds a binary authority file from small helpers and expects the chosen
 * entries back byte for byte, in file order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/browser_rights.h"
#include "desktop/xauthority.h"

using namespace orv;

namespace {

bool has(const std::vector<std::string>& command, const std::string& word) {
  return std::ranges::find(command, word) != command.end();
}

// The uid and gid differ, so a command that swapped them would not match the expected words.
const BrowserAccount kNobody{.name = "nobody", .uid = 65534, .gid = 65533, .home = "/tmp/orvanta-browser-a1",
                             .xauthority = "/tmp/orvanta-browser-a1/Xauthority"};

}  // namespace

TEST(BrowserCommandLine, TheSandboxIsTurnedOffOnlyWhereNoneCanRunAndThenWithoutItsBar) {
  struct Case {
    const char* name;
    BrowserRights rights;
    std::string first;  // the program that is started
  };
  // Rights not named in a case keep the defaults of BrowserRights.
  const Case cases[] = {
      {"own user", {}, "/usr/bin/chromium"},
      {"root without an account", {.sandbox = false}, "/usr/bin/chromium"},
      {"account with its sandbox", {.account = kNobody}, "setpriv"},
      {"account without a sandbox", {.account = kNobody, .sandbox = false}, "setpriv"},
  };
  for (const auto& c : cases) {
    auto command = browserCommandLine("/usr/bin/chromium", {"--app=http://127.0.0.1:5000/", "--no-first-run"}, c.rights,
                                      {"DISPLAY=:7"});
    EXPECT_EQ(command.front(), c.first) << c.name;
    // The browser's own arguments follow it in their order, those about the sandbox last.
    auto browser = std::ranges::find(command, "/usr/bin/chromium");
    // Five words at most: the program, its two arguments and two sandbox switches.
    ASSERT_LE(command.end() - browser, 5) << c.name;
    std::vector<std::string> tail(browser + 1, command.end());
    std::vector<std::string> expected{"--app=http://127.0.0.1:5000/", "--no-first-run"};
    // Chromium shows a warning bar when run with --no-sandbox, and --test-type suppresses it, so
    // the two must come together.
    if (!c.rights.sandbox) expected.insert(expected.end(), {"--no-sandbox", "--test-type"});
    EXPECT_EQ(tail, expected) << c.name;
  }
}

TEST(BrowserCommandLine, AnAccountGetsItsIdsHomeAndCookieAndOnlyTheDisplayLanguageAndPath) {
  // HOME and XAUTHORITY are given with root's values to show that the account's values replace
  // them. LC_ has no value and DISPLAYS merely begins like DISPLAY, so neither may pass.
  auto command = browserCommandLine("/usr/bin/chromium", {"--app=x"}, {.account = kNobody},
                                    {"DISPLAY=:7", "PATH=/usr/bin:/bin", "LANG=ar_EG.UTF-8", "LC_TIME=C", "TZ=UTC",
                                     "HOME=/root", "XAUTHORITY=/root/.Xauthority", "XDG_RUNTIME_DIR=/run/user/0",
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus", "API_TOKEN=secret",
                                     "LC_", "DISPLAYS=x"});
  // After env -i the browser sees just the variables listed here, and -- ends setpriv's own
  // options.
  EXPECT_EQ(command, (std::vector<std::string>{
                         "setpriv", "--reuid=65534", "--regid=65533", "--clear-groups", "--", "env", "-i",
                         "HOME=/tmp/orvanta-browser-a1", "XAUTHORITY=/tmp/orvanta-browser-a1/Xauthority",
                         "DISPLAY=:7", "PATH=/usr/bin:/bin", "LANG=ar_EG.UTF-8", "LC_TIME=C", "TZ=UTC",
                         "/usr/bin/chromium", "--app=x"}));

  // A display that needs no cookie gets no cookie file.
  BrowserAccount open = kNobody;
  open.xauthority.clear();
  // Root's XAUTHORITY is in the input, so falling back to it would show.
  command = browserCommandLine("/usr/bin/chromium", {}, {.account = open}, {"XAUTHORITY=/root/.Xauthority"});
  EXPECT_FALSE(std::ranges::any_of(command, [](const std::string& w) { return w.starts_with("XAUTHORITY="); }));
  EXPECT_TRUE(has(command, "HOME=/tmp/orvanta-browser-a1"));
}

namespace {

// Puts a two-byte length, high byte first, before the field: 300 bytes get the prefix 0x01 0x2C.
std::string counted(const std::string& field) {
  return std::string{static_cast<char>(field.size() >> 8), static_cast<char>(field.size() & 0xff)} + field;
}

// One authority entry: family, address, display number, cookie name, cookie.
std::string entry(unsigned family, const std::string& address, const std::string& number, const std::string& cookie) {
  return std::string{static_cast<char>(family >> 8), static_cast<char>(family & 0xff)} + counted(address) +
         counted(number) + counted("MIT-MAGIC-COOKIE-1") + counted(cookie);
}

}  // namespace

TEST(CookiesForDisplay, KeepsTheEntriesOfTheDisplayNumberOnly) {
  const std::string local99 = entry(256, "vm", "99", std::string(16, '\x99'));
  const std::string local7 = entry(256, "vm", "7", std::string(16, '\x07'));
  const std::string wild = entry(65535, "", "", std::string(300, 'w'));  // any display; a length past 255
  const std::string inet99 = entry(0, std::string{127, 0, 0, 1}, "99", "c");
  // The order matters: a cut three bytes past local7 falls inside the address length of the second
  // entry, and dropping the last byte damages inet99 alone, yet both must give nothing.
  const std::string file = local7 + local99 + wild + inet99;

  struct Case {
    const char* display;
    std::string expected;
  };
  // The host and the screen number play no part: unix:7.1 selects display 7. Numbers match whole,
  // so :9 does not take the entries of 99 and gets just the wild one. Without a colon followed by
  // a number, even the wild entry is left out.
  const Case cases[] = {
      {":99", local99 + wild + inet99},
      {":99.0", local99 + wild + inet99},
      {"vm:99", local99 + wild + inet99},
      {"unix:7.1", local7 + wild},
      {":9", wild},
      {"", ""},
      {":", ""},
      {":x", ""},
      {"99", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cookiesForDisplay(file, c.display), c.expected) << c.display;

  // A file cut short anywhere gives nothing rather than a part.
  for (std::size_t size : {std::size_t{1}, local7.size() + 3, file.size() - 1})
    EXPECT_EQ(cookiesForDisplay(std::string_view(file).substr(0, size), ":99"), "") << size;
  EXPECT_EQ(cookiesForDisplay("", ":99"), "");
}
