#pragma once
// The few socket calls the connection registry makes, each platform's own.
#include <cstdint>
#include <utility>

namespace orv {

// A socket as the system numbers it: a descriptor, or a Winsock handle.
using SocketNumber = std::intptr_t;

// A client that goes away amid an answer must not end the process.
void ignoreBrokenPipes();

// Our own handle on an accepted socket, closed when it goes, so that a number the system gives a
// later socket is never cut.
class OwnSocket {
 public:
  OwnSocket() = default;
  // Empty when the socket cannot be duplicated (at the descriptor limit).
  static OwnSocket duplicate(SocketNumber sock);
  OwnSocket(OwnSocket&& other) noexcept : sock_(std::exchange(other.sock_, kNone)) {}
  OwnSocket& operator=(OwnSocket&&) = delete;
  OwnSocket(const OwnSocket&) = delete;
  ~OwnSocket();

  explicit operator bool() const { return sock_ != kNone; }
  void shutBoth() const;
  void shutSending() const;
  // Everything written to the socket has left it.
  bool allSent() const;
  // The client has closed or reset the connection. Looks without reading.
  bool peerGone() const;

 private:
  static constexpr SocketNumber kNone = -1;
  explicit OwnSocket(SocketNumber sock) : sock_(sock) {}
  SocketNumber sock_ = kNone;
};

}  // namespace orv
