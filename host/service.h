#pragma once
// The loopback HTTP service: listener, router, request guard, serving and shutdown.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "common/error.h"
#include "common/log.h"

namespace orv {

class Service {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Listens on 127.0.0.1 with a port the system chooses.
  static Result<std::unique_ptr<Service>> listenLoopback();
  ~Service();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string baseURL() const;

  // Registers an exact path for every method; the handler checks the method itself.
  void route(const std::string& path, Handler handler);
  // Takes every request that no route took; register it last.
  void fallback(Handler handler);

  // Serves on a background task; an unexpected end is logged.
  void start(Logger& log);
  // Stops accepting, closes idle connections and waits for running requests up to the limit.
  void shutdown(std::chrono::milliseconds limit);

 private:
  Service() = default;
  void installGuard();
  void addForEveryMethod(const std::string& pattern, const Handler& handler);

  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::future<void> serving_;
};

}  // namespace orv
