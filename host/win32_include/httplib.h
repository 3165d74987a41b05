#pragma once
// The HTTP library accepts, reads and shuts sockets down through Winsock's accept(), recv() and
// shutdown(), imported from the system's DLL, so no definition of ours can stand in for them as on
// Linux. While the library's header is compiled, these names call the service's own
// (common/win32/socket_takeover.cpp); nothing after it sees the change.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

SOCKET orvAccept(SOCKET listener, sockaddr* address, int* length);
int orvRecv(SOCKET sock, char* buffer, int length, int flags);
int orvShutdown(SOCKET sock, int how);

#define accept(listener, address, length) orvAccept(listener, address, length)
#define recv(sock, buffer, length, flags) orvRecv(sock, buffer, length, flags)
// The library's task queues have a shutdown() of their own, without arguments: only the socket call
// with its two is taken.
#define ORV_SHUTDOWN_CALL_ shutdown
#define ORV_SHUTDOWN_CALL_1 orvShutdown
#define ORV_SHUTDOWN_PICK(...) ORV_SHUTDOWN_CALL_##__VA_OPT__(1)
#define shutdown(...) ORV_SHUTDOWN_PICK(__VA_ARGS__)(__VA_ARGS__)
#include_next <httplib.h>
#undef accept
#undef recv
#undef shutdown
#undef ORV_SHUTDOWN_PICK
#undef ORV_SHUTDOWN_CALL_
#undef ORV_SHUTDOWN_CALL_1
