/*
 * Keeps the open sessions in a map guarded by one mutex and removes a session's folder together
 * with its entry.
 */
#include "nsvc/sessions.h"

#include "common/constants.h"

namespace orv {

std::string hexToken(std::span<const unsigned char> bytes) {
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
      // The folder goes first, because its name is the key of the entry erased next.
      std::filesystem::remove_all(cacheDirectory(it->first), ignored);
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

void NSVCSessionStore::insert(std::shared_ptr<const NSVCSession> session) {
  std::lock_guard lock(mutex_);
  // std::move is only a cast: the pointer is taken over by the assignment, after the token has
  // been read as the key.
  sessions_[session->token] = std::move(session);
}

std::shared_ptr<const NSVCSession> NSVCSessionStore::find(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(token);
  return it == sessions_.end() ? nullptr : it->second;
}

}  // namespace orv
