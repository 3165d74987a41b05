#pragma once
// The service's connections: a thread for each, a time limit on each request head, a cap on
// how many stay open (the oldest idle ones close first), and ending a connection whose request
// body was left unread.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "common/socket_ops.h"

namespace orv {

// Every connection runs on a thread of its own, so a request that waits for minutes (a native
// dialog) holds up nothing else. A connection whose request line and headers do not arrive
// within the limit is cut off; bodies, answers and idle time are not timed here.
class ConnectionTasks : public httplib::TaskQueue {
 public:
  ConnectionTasks(std::chrono::milliseconds headLimit, std::size_t maxConnections);
  void enqueue(std::function<void()> fn) override;
  // Waits until every connection thread has ended.
  void shutdown() override;

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
};

// Called by the router on the connection's own thread.
void markRequestHeadRead();  // the head arrived: stop the clock
void markResponseReady();    // the answer is handed over; the next bytes start a new request head
// The request's body stays unread: the connection ends once the answer is written.
void endConnectionAfterAnswer();

// Called from the socket takeover (socket_takeover.cpp) on the accepting thread and on each
// connection's own thread.
// Registers an accepted socket; false when there is no room (the socket must then be closed).
// Makes room by closing the oldest idle connection when the cap or the descriptor limit is reached.
bool admitConnection(SocketNumber sock);
// Closes the oldest idle connection, when there is one: the descriptor limit was reached.
void evictIdleConnection();
// Bytes arrived on the current connection.
void noteBytesRead();
// True when the current connection ends after its answer with its request body unread.
bool connectionEnding();

// True when the client of the current connection has closed it or reset it: nobody waits for the
// answer any more. Looks without reading; false outside a connection's thread.
bool clientGone();

}  // namespace orv
