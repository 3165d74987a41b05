#pragma once
// Serving connections: a thread for each, and a time limit on reading each request head.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orv {

// Every connection runs on a thread of its own, so a request that waits for minutes (a native
// dialog) holds up nothing else. A connection whose request line and headers do not arrive
// within the limit is cut off; idle time between keep-alive requests is not limited.
class ConnectionTasks : public httplib::TaskQueue {
 public:
  explicit ConnectionTasks(std::chrono::milliseconds headLimit) : headLimit_(headLimit) {}
  void enqueue(std::function<void()> fn) override;
  // Waits until every connection thread has ended.
  void shutdown() override;

 private:
  std::chrono::milliseconds headLimit_;
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
};

// Called by the router on the connection's own thread.
void markRequestHeadRead();  // the head arrived: stop the clock
void markResponseReady();    // the next bytes on this connection start a new request head

}  // namespace orv
