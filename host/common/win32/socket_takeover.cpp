// The service's side of the HTTP library's accept(), recv() and shutdown() on Windows, which
// win32_include/httplib.h hands to these: each new socket is counted against the cap and starts its
// request-head clock, the first bytes of a later request on a kept-alive connection start the clock
// again, and before a connection whose request body was left unread is closed, the client may
// finish sending, so that it reads the answer instead of a reset.
#include <winsock2.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "common/connections.h"

namespace {

thread_local bool tlLingered = false;  // each connection has a thread of its own

// Sends the end of the answer, then reads and drops what the client still sends. Bounded by a
// pause of 5 s and 30 s in all; dropping costs no memory.
void lingerBeforeClose(SOCKET sock) {
  using namespace std::chrono;
  if (std::exchange(tlLingered, true)) return;
  ::shutdown(sock, SD_SEND);
  auto until = steady_clock::now() + seconds(30);
  char sink[65536];
  for (;;) {
    auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
    WSAPOLLFD p{sock, POLLRDNORM, 0};
    if (left <= 0 || ::WSAPoll(&p, 1, static_cast<int>(std::min<long long>(left, 5000))) <= 0) return;
    if (::recv(sock, sink, sizeof sink, 0) <= 0) return;
  }
}

}  // namespace

SOCKET orvAccept(SOCKET listener, sockaddr* address, int* length) {
  SOCKET sock = ::accept(listener, address, length);
  if (sock == INVALID_SOCKET) {
    int err = ::WSAGetLastError();
    // The listener was closed by the shutdown: the library stops on these.
    if (err == WSAENOTSOCK || err == WSAEINVAL || err == WSAEINTR) return INVALID_SOCKET;
    // Anything else passes: the library retries on the C library's EMFILE only; out of sockets,
    // the oldest idle connection makes room.
    if (err == WSAEMFILE || err == WSAENOBUFS) orv::evictIdleConnection();
    errno = EMFILE;
    return INVALID_SOCKET;
  }
  // Not inherited by the programs the host starts (the browser).
  ::SetHandleInformation(reinterpret_cast<HANDLE>(sock), HANDLE_FLAG_INHERIT, 0);
  if (!orv::admitConnection(static_cast<orv::SocketNumber>(sock))) {
    ::closesocket(sock);
    errno = EMFILE;
    return INVALID_SOCKET;
  }
  return sock;
}

int orvRecv(SOCKET sock, char* buffer, int length, int flags) {
  // The library peeks to see whether the client is still there before it writes.
  bool peek = flags & MSG_PEEK;
  if (!peek && orv::connectionEnding()) {
    lingerBeforeClose(sock);
    return 0;
  }
  int n = ::recv(sock, buffer, length, flags);
  if (n > 0 && !peek) orv::noteBytesRead();
  return n;
}

int orvShutdown(SOCKET sock, int how) {
  if (orv::connectionEnding()) lingerBeforeClose(sock);
  return ::shutdown(sock, how);
}
