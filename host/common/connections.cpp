#include "common/connections.h"

#include <algorithm>
#include <list>
#include <memory>
#include <thread>

#include "common/socket_ops.h"

namespace orv {

namespace {

using Clock = std::chrono::steady_clock;

enum class Phase { head, busy, answered };

struct Connection {
  OwnSocket socket;
  Phase phase = Phase::head;
  Clock::time_point since = Clock::now();
  bool cut = false;
  bool ending = false;  // the request body was left unread
  bool finished = false;  // the end of the answer was signalled
};

struct Registry {
  std::mutex mutex;
  std::list<std::unique_ptr<Connection>> open;
  std::chrono::milliseconds headLimit{10000};
  std::size_t cap = 128;
};

Registry& registry() {
  static Registry r;
  return r;
}

thread_local Connection* tlAccepted = nullptr;
thread_local Connection* tlConnection = nullptr;

void cut(Connection& c) {
  c.cut = true;
  c.socket.shutBoth();
}

// An answered connection whose answer has left the socket entirely waits only for its client.
bool waitsForClient(const Connection& c) {
  return c.phase == Phase::answered && c.socket.allSent();
}

// The oldest connection waiting for its client, else the oldest still sending a request head.
bool evictLocked(Registry& r) {
  Connection* victim = nullptr;
  for (bool (*fits)(const Connection&) : {+[](const Connection& c) { return waitsForClient(c); },
                                          +[](const Connection& c) { return c.phase == Phase::head; }}) {
    for (auto& c : r.open)
      if (!c->cut && fits(*c) && (!victim || c->since < victim->since)) victim = c.get();
    if (victim) break;
  }
  if (!victim) return false;
  cut(*victim);
  return true;
}

void watch() {
  auto& r = registry();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::lock_guard lock(r.mutex);
    auto now = Clock::now();
    for (auto& c : r.open) {
      if (!c->cut && c->phase == Phase::head && now - c->since >= r.headLimit) cut(*c);
      // The library would wait for a next request; the client may be waiting for the end.
      if (c->ending && !c->finished && waitsForClient(*c)) {
        c->finished = true;
        c->socket.shutSending();
      }
    }
  }
}

void setPhase(Phase phase) {
  if (!tlConnection) return;
  std::lock_guard lock(registry().mutex);
  tlConnection->phase = phase;
  tlConnection->since = Clock::now();
}

}  // namespace

ConnectionTasks::ConnectionTasks(std::chrono::milliseconds headLimit, std::size_t maxConnections) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.headLimit = headLimit;
  r.cap = maxConnections;
  static std::once_flag once;
  std::call_once(once, [] { std::thread(watch).detach(); });
}

void ConnectionTasks::enqueue(std::function<void()> fn) {
  Connection* conn = std::exchange(tlAccepted, nullptr);
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  std::thread([this, conn, fn = std::move(fn)] {
    tlConnection = conn;
    fn();
    if (conn) {
      auto& r = registry();
      std::lock_guard lock(r.mutex);
      r.open.remove_if([conn](const auto& c) { return c.get() == conn; });
    }
    std::lock_guard lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }).detach();
}

void ConnectionTasks::shutdown() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

void markRequestHeadRead() { setPhase(Phase::busy); }

void markResponseReady() { setPhase(Phase::answered); }

void endConnectionAfterAnswer() {
  if (!tlConnection) return;
  std::lock_guard lock(registry().mutex);
  tlConnection->ending = true;
}

bool admitConnection(SocketNumber sock) {
  auto conn = std::make_unique<Connection>(OwnSocket::duplicate(sock));
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (!conn->socket) {
    if (std::ranges::none_of(r.open, [](const auto& c) { return c->cut; })) evictLocked(r);
    return false;
  }
  auto live = std::ranges::count_if(r.open, [](const auto& c) { return !c->cut; });
  if (static_cast<std::size_t>(live) >= r.cap && !evictLocked(r)) return false;
  tlAccepted = conn.get();
  r.open.push_back(std::move(conn));
  return true;
}

void evictIdleConnection() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // One at a time: the library retries at once, before a cut connection has given back its descriptors.
  if (std::ranges::none_of(r.open, [](const auto& c) { return c->cut; })) evictLocked(r);
}

void noteBytesRead() {
  // Only this thread changes its own phase, so reading it unlocked is safe.
  if (tlConnection && tlConnection->phase == Phase::answered) setPhase(Phase::head);
}

// Only this thread sets the flag, so reading it unlocked is safe.
bool connectionEnding() { return tlConnection && tlConnection->ending; }

bool clientGone() {
  if (!tlConnection) return false;
  return tlConnection->socket.peerGone();
}

}  // namespace orv
