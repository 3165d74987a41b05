/*
 * Works on a duplicated descriptor. It shares one connection with the original, so a shutdown
 * through either acts on both, while closing the duplicate leaves the original open.
 */
#include "common/socket_ops.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <unistd.h>

namespace orv {

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

OwnSocket OwnSocket::duplicate(SocketNumber sock) {
  int fd = ::fcntl(static_cast<int>(sock), F_DUPFD_CLOEXEC, 0);
  return fd < 0 ? OwnSocket() : OwnSocket(fd);
}

OwnSocket::~OwnSocket() {
  if (sock_ != kNone) ::close(static_cast<int>(sock_));
}

void OwnSocket::shutBoth() const { ::shutdown(static_cast<int>(sock_), SHUT_RDWR); }

void OwnSocket::shutSending() const { ::shutdown(static_cast<int>(sock_), SHUT_WR); }

bool OwnSocket::allSent() const {
  // On TCP this also counts bytes sent but not yet acknowledged; a failed ioctl reads as not sent.
  int unsent = 0;
  return ::ioctl(static_cast<int>(sock_), SIOCOUTQ, &unsent) == 0 && unsent == 0;
}

bool OwnSocket::peerGone() const {
  pollfd p{static_cast<int>(sock_), POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

}  // namespace orv
