#include "nsvc/sessions.h"

#include <sys/random.h>

#include <cerrno>

#include "common/constants.h"
#include "common/files.h"

namespace orv {

Result<std::string> newNSVCToken() {
  unsigned char bytes[18];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("getrandom: " + systemReason(n < 0 ? errno : EIO));
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

void NSVCSessionStore::cleanup() {
  auto limit = now_() - kNSVCSessionLifetime;
  std::lock_guard lock(mutex_);
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (it->second->createdAt < limit) {
      std::error_code ignored;
      std::filesystem::remove_all(cacheDirectory(it->first), ignored);
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

void NSVCSessionStore::insert(std::shared_ptr<const NSVCSession> session) {
  std::lock_guard lock(mutex_);
  sessions_[session->token] = std::move(session);
}

std::shared_ptr<const NSVCSession> NSVCSessionStore::find(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(token);
  return it == sessions_.end() ? nullptr : it->second;
}

}  // namespace orv
