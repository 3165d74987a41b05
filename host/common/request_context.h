#pragma once
// How long work done for an incoming request may run: up to a deadline, and no longer than
// someone waits for its answer.
#include <chrono>
#include <functional>

namespace orv {

struct RequestContext {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  // True once the work is no longer wanted; polled on the thread that does it. May be empty.
  std::function<bool()> cancelled;
};

// A limit from now, which also ends when the client of the request being served on this thread
// goes away.
RequestContext contextWithTimeout(std::chrono::milliseconds limit);

}  // namespace orv
