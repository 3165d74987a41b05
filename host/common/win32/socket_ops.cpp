#include "common/socket_ops.h"

#include <winsock2.h>
#include <mstcpip.h>

namespace orv {

namespace {
SOCKET native(SocketNumber sock) { return static_cast<SOCKET>(sock); }
}  // namespace

// Windows raises no signal for a closed connection.
void ignoreBrokenPipes() {}

OwnSocket OwnSocket::duplicate(SocketNumber sock) {
  WSAPROTOCOL_INFOW info{};
  if (::WSADuplicateSocketW(native(sock), ::GetCurrentProcessId(), &info) != 0) return {};
  SOCKET copy = ::WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info, 0,
                             WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  return copy == INVALID_SOCKET ? OwnSocket() : OwnSocket(static_cast<SocketNumber>(copy));
}

OwnSocket::~OwnSocket() {
  if (sock_ != kNone) ::closesocket(native(sock_));
}

void OwnSocket::shutBoth() const { ::shutdown(native(sock_), SD_BOTH); }

void OwnSocket::shutSending() const { ::shutdown(native(sock_), SD_SEND); }

// The TCP state's bytes in flight; a system that cannot tell counts as still sending.
bool OwnSocket::allSent() const {
  DWORD version = 0;
  TCP_INFO_v0 info{};
  DWORD size = 0;
  return ::WSAIoctl(native(sock_), SIO_TCP_INFO, &version, sizeof version, &info, sizeof info, &size, nullptr,
                    nullptr) == 0 &&
         info.BytesInFlight == 0;
}

bool OwnSocket::peerGone() const {
  WSAPOLLFD p{native(sock_), POLLRDNORM, 0};
  if (::WSAPoll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR)) return true;
  // Readable: either the next request's bytes or the client's end of stream.
  char byte;
  return ::recv(native(sock_), &byte, 1, MSG_PEEK) <= 0;
}

}  // namespace orv
