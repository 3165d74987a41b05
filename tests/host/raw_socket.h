#pragma once
// A client on a bare socket, for what an HTTP client hides: heads that never end, pauses in a body or
// an answer, connections left idle.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

// Connected to the loopback port; a receive gives up after 30 s.
inline int connectRaw(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  timeval tv{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// Everything the server sends until it closes the connection.
inline std::string readAll(int fd) {
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(n));
  return got;
}

// The status line and the body of the one answer on the connection.
inline std::pair<std::string, std::string> answerTo(int fd) {
  std::string got = readAll(fd);
  auto head = got.find("\r\n\r\n");
  return {got.substr(0, got.find("\r\n")), head == std::string::npos ? "" : got.substr(head + 4)};
}

// True when the service has closed the connection: a receive ends without data, within 5 s.
inline bool closedByService(int fd) {
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char c;
  return ::recv(fd, &c, 1, 0) == 0;
}
