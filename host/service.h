#pragma once
// The loopback HTTP service: listener, router, request guard, request bodies, serving and shutdown.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/error.h"
#include "common/log.h"

namespace orv {

// What the service allows its connections; the program runs with these defaults.
struct ServiceLimits {
  std::chrono::milliseconds headRead = kHeaderReadLimit;       // request line and headers
  std::chrono::seconds idleConnection = kIdleConnectionLimit;  // between keep-alive requests
  std::size_t connections = kConnectionLimit;                  // open at once; the oldest idle go first
};

// What a route does for every request before its handler runs.
struct RoutePolicy {
  bool noStore = false;  // every answer, 405 included, carries "Cache-Control: no-store"
  // Bytes of body read for the handler; a longer one is refused with 413 as soon as its declared
  // length or its count of chunks passes it. None: the body is read and dropped.
  std::optional<std::size_t> bodyLimit;
  std::string_view refusal;   // the error of a body that cannot be read, and of that 413 ...
  std::string_view tooLarge;  // ... unless this one is given
};

class Service {
 public:
  // The handler may take the request's body by moving it out.
  using Handler = std::function<void(httplib::Request&, httplib::Response&)>;

  // Listens on 127.0.0.1 with a port the system chooses.
  static Result<std::unique_ptr<Service>> listenLoopback(const ServiceLimits& limits = {});
  ~Service();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string baseURL() const;

  // "POST /api/open-file": that exact path, that method only (others are answered 405);
  // "/api/health": every method.
  void route(std::string_view methodAndPath, RoutePolicy policy, Handler handler);
  // Takes every request that no route took, any method; register it last.
  void fallback(Handler handler);

  // Serves on a background task; an unexpected end is logged.
  void start(Logger& log);
  // Stops accepting, closes idle connections and waits for running requests up to the limit.
  void shutdown(std::chrono::milliseconds limit);

 private:
  struct Route {
    std::string method;  // empty: any
    RoutePolicy policy;
    Handler handler;
  };
  // The library's server, with access to its listener.
  struct Server : httplib::Server {
    bool widenBacklog();
  };

  Service() = default;
  void installGuard();
  void add(const std::string& pattern, Route route);

  Server server_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::future<void> serving_;
};

}  // namespace orv
