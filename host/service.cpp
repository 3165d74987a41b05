#include "service.h"

#include <cerrno>

#include "common/constants.h"
#include "common/connection_tasks.h"
#include "common/files.h"
#include "common/json_reply.h"

namespace orv {

namespace {

std::string regexEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

Result<std::unique_ptr<Service>> Service::listenLoopback() {
  std::unique_ptr<Service> svc(new Service);
  errno = 0;
  int port = svc->server_.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    int err = errno;
    return fail("listen tcp 127.0.0.1:0: " + (err ? systemReason(err) : std::string("cannot bind")));
  }
  svc->port_ = port;
  auto& server = svc->server_;
  server.new_task_queue = [] { return new ConnectionTasks(kHeaderReadLimit); };
  server.set_read_timeout(kHeaderReadLimit);
  // Idle keep-alive connections stay open until the client or the shutdown closes them.
  server.set_keep_alive_timeout(24 * 3600);
  server.set_keep_alive_max_count(std::numeric_limits<int>::max());
  svc->installGuard();
  return svc;
}

Service::~Service() = default;

std::string Service::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void Service::installGuard() {
  // Only the page itself may use the service: the Host must be the loopback address with this
  // port, and an API call carrying an Origin must come from the service's own origin.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    markRequestHeadRead();
    // The library compresses every text and JSON answer for a client that accepts it, with Brotli at
    // its slowest setting for a browser (a 24 MB list took 15 s); on the loopback interface plain bytes
    // are always faster. It has no switch for this, and the request it hands over is its own,
    // non-constant object.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    std::string suffix = ":" + std::to_string(port_);
    auto host = req.get_header_value("Host");
    bool hostOk = host == "127.0.0.1" + suffix || host == "localhost" + suffix;
    bool originOk = true;
    if (req.path.starts_with("/api/") && req.has_header("Origin")) {
      auto origin = req.get_header_value("Origin");
      originOk = origin == "http://127.0.0.1" + suffix || origin == "http://localhost" + suffix;
    }
    if (hostOk && originOk) return httplib::Server::HandlerResponse::Unhandled;
    replyJson(res, 403, json{{"ok", false}, {"error", "forbidden"}});
    return httplib::Server::HandlerResponse::Handled;
  });
  server_.set_post_routing_handler([](const httplib::Request&, httplib::Response&) { markResponseReady(); });
}

void Service::addForEveryMethod(const std::string& pattern, const Handler& handler) {
  server_.Get(pattern, handler);  // also serves HEAD
  server_.Post(pattern, handler);
  server_.Put(pattern, handler);
  server_.Patch(pattern, handler);
  server_.Delete(pattern, handler);
  server_.Options(pattern, handler);
}

void Service::route(const std::string& path, Handler handler) { addForEveryMethod(regexEscape(path), handler); }

void Service::fallback(Handler handler) { addForEveryMethod(".*", handler); }

void Service::start(Logger& log) {
  serving_ = std::async(std::launch::async, [this, &log] {
    bool ok = server_.listen_after_bind();
    if (!ok && !stopping_) log.write("local service error: serving ended unexpectedly");
  });
}

void Service::shutdown(std::chrono::milliseconds limit) {
  stopping_ = true;
  server_.stop();
  if (serving_.valid()) serving_.wait_for(limit);
}

}  // namespace orv
