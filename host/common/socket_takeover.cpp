// The HTTP library accepts, reads and closes through the C library's accept(), recv() and
// shutdown() and offers no hook around them. Defining them here puts the service between the
// library and the system: it sees each new socket (to count it against the cap and start its
// request-head clock) and the first bytes of each later request on a kept-alive connection (to
// start the clock again), which the library's per-read time limits cannot express; and before a
// connection whose request body was left unread is closed, it lets the client finish sending, so
// that the client reads the answer instead of a reset.
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <utility>

#include "common/connections.h"

namespace {

thread_local bool tlLingered = false;  // each connection has a thread of its own

// Sends the end of the answer, then reads and drops what the client still sends, so that closing
// does not reset the connection before a client that writes its whole body first has read the
// answer. Bounded by a pause of 5 s and 30 s in all; dropping costs no memory.
void lingerBeforeClose(int fd) {
  using namespace std::chrono;
  if (std::exchange(tlLingered, true)) return;
  ::syscall(SYS_shutdown, fd, SHUT_WR);
  auto until = steady_clock::now() + seconds(30);
  char sink[65536];
  for (;;) {
    auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 5000))) <= 0) return;
    if (::recvfrom(fd, sink, sizeof sink, 0, nullptr, nullptr) <= 0) return;
  }
}

}  // namespace

extern "C" int accept(int fd, sockaddr* addr, socklen_t* len) {
  int sock = ::accept4(fd, addr, len, SOCK_CLOEXEC);
  if (sock < 0) {
    // The listener was closed by the shutdown: the library stops on these.
    if (errno == EBADF || errno == EINVAL || errno == ENOTSOCK) return -1;
    // Anything else passes (the library retries on EMFILE only); at the descriptor limit the
    // oldest idle connection makes room.
    if (errno == EMFILE || errno == ENFILE) orv::evictIdleConnection();
    errno = EMFILE;
    return -1;
  }
  if (!orv::admitConnection(sock)) {
    ::close(sock);
    errno = EMFILE;
    return -1;
  }
  return sock;
}

extern "C" ssize_t recv(int fd, void* buf, size_t len, int flags) {
  // The library peeks to see whether the client is still there before it writes.
  bool peek = flags & MSG_PEEK;
  if (!peek && orv::connectionEnding()) {
    lingerBeforeClose(fd);
    return 0;
  }
  ssize_t n = ::recvfrom(fd, buf, len, flags, nullptr, nullptr);
  if (n > 0 && !peek) orv::noteBytesRead();
  return n;
}

extern "C" int shutdown(int fd, int how) {
  if (orv::connectionEnding()) lingerBeforeClose(fd);
  return static_cast<int>(::syscall(SYS_shutdown, fd, how));
}
