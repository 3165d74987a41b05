#include "common/connection_tasks.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>
#include <thread>

namespace orv {

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
  int socketCopy = -1;  // our own descriptor of the socket, so a reused number is never cut
  bool armed = false;
  bool awaitingHead = false;
  Clock::time_point deadline;
  std::chrono::milliseconds limit{};
};

std::mutex gMutex;
std::list<Connection*> gConnections;
thread_local int tlAccepted = -1;
thread_local Connection* tlConnection = nullptr;

void watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::lock_guard lock(gMutex);
    auto now = Clock::now();
    for (Connection* c : gConnections) {
      if (c->armed && now >= c->deadline) {
        c->armed = false;
        ::shutdown(c->socketCopy, SHUT_RDWR);
      }
    }
  }
}

void startWatcherOnce() {
  static std::once_flag once;
  std::call_once(once, [] { std::thread(watch).detach(); });
}

}  // namespace

void ConnectionTasks::enqueue(std::function<void()> fn) {
  startWatcherOnce();
  auto* conn = new Connection;
  conn->socketCopy = tlAccepted;
  conn->limit = headLimit_;
  tlAccepted = -1;
  {
    std::lock_guard lock(gMutex);
    conn->armed = conn->socketCopy >= 0;
    conn->deadline = Clock::now() + headLimit_;
    gConnections.push_back(conn);
  }
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  std::thread([this, conn, fn = std::move(fn)] {
    tlConnection = conn;
    fn();
    {
      std::lock_guard lock(gMutex);
      gConnections.remove(conn);
    }
    if (conn->socketCopy >= 0) ::close(conn->socketCopy);
    delete conn;
    std::lock_guard lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }).detach();
}

void ConnectionTasks::shutdown() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

void markRequestHeadRead() {
  if (!tlConnection) return;
  std::lock_guard lock(gMutex);
  tlConnection->armed = false;
  tlConnection->awaitingHead = false;
}

void markResponseReady() {
  if (!tlConnection) return;
  std::lock_guard lock(gMutex);
  tlConnection->awaitingHead = true;
}

}  // namespace orv

// The HTTP library accepts and reads through these two calls; taking them over lets the
// service see each new socket and the first bytes of each later request on it.
extern "C" int accept(int fd, sockaddr* addr, socklen_t* len) {
  int sock = ::accept4(fd, addr, len, SOCK_CLOEXEC);
  if (sock >= 0) {
    // Headers and body leave as separate writes; without this each answer waits for a delayed ACK.
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    orv::tlAccepted = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
  }
  return sock;
}

extern "C" ssize_t recv(int fd, void* buf, size_t len, int flags) {
  ssize_t n = ::recvfrom(fd, buf, len, flags, nullptr, nullptr);
  orv::Connection* c = orv::tlConnection;
  if (n > 0 && c && c->awaitingHead && !(flags & MSG_PEEK)) {
    std::lock_guard lock(orv::gMutex);
    c->awaitingHead = false;
    c->armed = true;
    c->deadline = orv::Clock::now() + c->limit;
  }
  return n;
}
