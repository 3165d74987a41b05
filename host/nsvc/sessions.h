#pragma once
// NSVC editing sessions: the kept original of each opened file and its snapshot, under a token.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "common/error.h"
#include "nsvc/snapshot.h"

namespace orv {

struct NSVCSession {
  std::string token;
  std::string path;      // the kept copy, original.nsvc
  std::string fileName;  // as the page named the file, cleaned
  std::chrono::system_clock::time_point createdAt;
  NSVCSnapshot snapshot;
};

// 18 bytes from the system's cryptographic source as 36 lowercase hex digits.
Result<std::string> newNSVCToken();
// Random bytes as lower-case hexadecimal, for a token.
std::string hexToken(std::span<const unsigned char> bytes);

// Sessions in memory, each owning the folder named by its token under `root`.
// Sessions are never changed after insertion, so callers read them without the lock.
class NSVCSessionStore {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  explicit NSVCSessionStore(std::filesystem::path root, Clock now = std::chrono::system_clock::now)
      : root_(std::move(root)), now_(std::move(now)) {}

  std::filesystem::path cacheDirectory(const std::string& token) const { return root_ / token; }
  std::chrono::system_clock::time_point now() const { return now_(); }

  // Removes sessions older than the lifetime together with their folders.
  void cleanup();
  void insert(std::shared_ptr<const NSVCSession> session);
  // nullptr when there is no session under the token.
  std::shared_ptr<const NSVCSession> find(const std::string& token) const;

 private:
  std::filesystem::path root_;
  Clock now_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const NSVCSession>, std::less<>> sessions_;
};

}  // namespace orv
