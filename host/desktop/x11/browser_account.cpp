/*
 * Decides which user the browser runs as, and prepares and removes that user's home. For root,
 * chooseBrowserRights has a private folder made, the display cookies copied in and the folder
 * handed to the account, then probes whether the sandbox can work. The returned rights carry the
 * home's path, which removeBrowserHome later needs to delete it.
 */
#include "desktop/x11/browser_account.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/files.h"
#include "common/process.h"
#include "desktop/xauthority.h"

namespace orv::x11 {

namespace {

constexpr const char* kAccountName = "nobody";
constexpr std::uintmax_t kAuthorityLimit = 1 << 20;

Result<BrowserAccount> findAccount() {
  passwd entry{}, *found = nullptr;
  std::vector<char> buffer(16384);
  // A missing entry is reported as success with a null result, hence the separate test. An account
  // with uid 0 is refused, since it would be root again.
  if (::getpwnam_r(kAccountName, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || found->pw_uid == 0)
    return fail(std::string("there is no unprivileged account \"") + kAccountName + "\"");
  return BrowserAccount{.name = kAccountName, .uid = found->pw_uid, .gid = found->pw_gid};
}

std::string authorityFile() {
  if (const char* file = std::getenv("XAUTHORITY"); file && *file) return file;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.Xauthority";
}

// Writes into the home, still root's alone, the cookies of our own display that the account needs to
// reach it; none when the display asks for none.
Result<void> copyCookie(BrowserAccount& account, const std::string& display) {
  auto authority = readWholeFile(authorityFile(), kAuthorityLimit);
  // An unreadable or missing authority file is not an error: the browser is then started without a
  // cookie.
  if (!authority) return {};
  std::string cookies = cookiesForDisplay(*authority, display);
  if (cookies.empty()) return {};
  std::string file = account.home + "/Xauthority";
  // O_EXCL and O_NOFOLLOW make this fail instead of writing into an existing file or through a
  // link.
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) {
    // errno is saved first because building the message may overwrite it.
    int err = errno;
    return fail("create " + file + ": " + systemReason(err));
  }
  if (auto written = writeAll(fd.get(), cookies); !written) return fail("write " + file + ": " + written.error().message);
  if (::fchown(fd.get(), account.uid, account.gid) != 0) {
    int err = errno;
    return fail("hand over " + file + ": " + systemReason(err));
  }
  account.xauthority = file;
  return {};
}

// The home is made root's and private, filled, and only then handed to the account.
Result<BrowserAccount> makeAccountHome(const std::string& display) {
  auto account = findAccount();
  if (!account) return account;
  std::error_code ec;
  auto temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "orvanta-browser-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder with mode 0700, so pattern then holds
  // the real path.
  if (!::mkdtemp(pattern.data())) {
    int err = errno;
    return fail("create " + pattern + ": " + systemReason(err));
  }
  account->home = pattern;
  // makeProfileFolder in browser.cpp builds the same path, so the two must stay alike.
  std::string profile = account->home + "/BrowserProfile";
  Result<void> made = copyCookie(*account, display);
  // The home goes last: until then the account cannot enter it and swap the profile for a link
  // that chown would follow. The chain stops at the first failure, so errno belongs to that call.
  if (made && (::mkdir(profile.c_str(), 0700) != 0 || ::chown(profile.c_str(), account->uid, account->gid) != 0 ||
               ::chown(account->home.c_str(), account->uid, account->gid) != 0)) {
    int err = errno;
    made = fail("prepare " + account->home + ": " + systemReason(err));
  }
  if (!made) {
    std::filesystem::remove_all(account->home, ec);
    return std::unexpected(made.error());
  }
  return account;
}

// Asks the system, as the account, for the namespaces the browser's sandbox makes.
bool namespacesWork(const BrowserAccount& account) {
  // Exit status 0 means the account could create the namespaces; failing to run unshare at all
  // counts as no sandbox.
  auto probe = browserCommandLine("unshare", {"--user", "--pid", "--net", "true"}, {.account = account}, {});
  auto outcome = runProgram(probe);
  return outcome && outcome->exitStatus == 0;
}

}  // namespace

BrowserRights chooseBrowserRights(const std::string& display, Logger& log) {
  if (::geteuid() != 0) return {};
  auto account = makeAccountHome(display);
  if (!account) {
    log.write("the browser runs as root without its sandbox: " + account.error().message);
    return {.sandbox = false};
  }
  BrowserRights rights{.account = *account, .sandbox = namespacesWork(*account)};
  log.write("the browser runs as " + account->name + (rights.sandbox ? " with its sandbox" : " without its sandbox") +
            ", its home " + account->home);
  return rights;
}

void removeBrowserHome(const BrowserRights& rights) {
  // Rights without an account own no folder, so there is nothing to delete.
  if (!rights.account) return;
  std::error_code ec;
  std::filesystem::remove_all(rights.account->home, ec);
}

}  // namespace orv::x11
