#include "service.h"

#include <cerrno>
#include <limits>

#include "common/connections.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/socket_ops.h"
#include "common/json_reply.h"
#include "request_body.h"

namespace orv {

namespace {

std::string regexEscape(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Runs a route for a request; `reader` is the library's body reader, absent for methods without a body.
void serve(const auto& route, const httplib::Request& req, httplib::Response& res,
           const httplib::ContentReader* reader) {
  // The library hands over its own, non-constant request; the handler may take its body.
  auto& request = const_cast<httplib::Request&>(req);
  if (route.policy.noStore) res.set_header("Cache-Control", "no-store");
  bool allowed = route.method.empty() || request.method == route.method;
  if (!allowed || !reader) {
    if (announcesBody(request)) endAfterAnswer(res);
    if (!allowed) return replyMethodNotAllowed(res);
  } else {
    const auto& limit = route.policy.bodyLimit;
    switch (limit ? readBody(request, *reader, *limit) : dropBody(request, *reader)) {
      case BodyRead::whole: break;
      case BodyRead::tooLarge:
        endAfterAnswer(res);
        return replyError(res, 413, route.policy.tooLarge.empty() ? route.policy.refusal : route.policy.tooLarge);
      case BodyRead::broken: endAfterAnswer(res); return replyError(res, 400, route.policy.refusal);
    }
  }
  route.handler(request, res);
}

}  // namespace

bool Service::Server::widenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }

Result<std::unique_ptr<Service>> Service::listenLoopback(const ServiceLimits& limits) {
  std::unique_ptr<Service> svc(new Service);
  auto& server = svc->server_;
  ignoreBrokenPipes();
  // Headers and body leave as separate writes; without this each answer waits for a delayed ACK.
  // Accepted sockets inherit the setting from the listener.
  server.set_tcp_nodelay(true);
  errno = 0;
  int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0 || !server.widenBacklog()) {
    int err = errno;
    return fail("listen tcp 127.0.0.1:0: " + (err ? systemReason(err) : std::string("cannot bind")));
  }
  svc->port_ = port;
  server.new_task_queue = [limits] { return new ConnectionTasks(limits.headRead, limits.connections); };
  // Only the request head is timed (by the connection tasks); a body may pause and a reader
  // may take its time, so the library's per-read and per-write limits are out of reach.
  server.set_read_timeout(kUntimed);
  server.set_write_timeout(kUntimed);
  server.set_keep_alive_timeout(limits.idleConnection.count());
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
    auto& request = const_cast<httplib::Request&>(req);  // the library's own, non-constant object
    // The library compresses every text and JSON answer for a client that accepts it, with Brotli at
    // its slowest setting for a browser (a 24 MB list took 15 s); on the loopback interface plain bytes
    // are always faster. It has no switch for this.
    request.headers.erase("Accept-Encoding");
    // The library builds a multi-range answer in memory, a copy of the part for each range; an
    // API answer in parts is of no use to anyone. Such requests get the whole answer.
    if (request.ranges.size() > kRangeLimit || request.path.starts_with("/api/")) request.ranges.clear();
    std::string suffix = ":" + std::to_string(port_);
    auto host = req.get_header_value("Host");
    bool hostOk = host == "127.0.0.1" + suffix || host == "localhost" + suffix;
    bool originOk = true;
    if (req.path.starts_with("/api/") && req.has_header("Origin")) {
      auto origin = req.get_header_value("Origin");
      originOk = origin == "http://127.0.0.1" + suffix || origin == "http://localhost" + suffix;
    }
    if (hostOk && originOk) return httplib::Server::HandlerResponse::Unhandled;
    if (announcesBody(request)) endAfterAnswer(res);
    replyJson(res, 403, json{{"ok", false}, {"error", "forbidden"}});
    return httplib::Server::HandlerResponse::Handled;
  });
  server_.set_post_routing_handler([](const httplib::Request&, httplib::Response&) { markResponseReady(); });
}

void Service::add(const std::string& pattern, Route route) {
  auto shared = std::make_shared<const Route>(std::move(route));
  auto plain = [shared](const httplib::Request& req, httplib::Response& res) { serve(*shared, req, res, nullptr); };
  auto withBody = [shared](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { serve(*shared, req, res, &reader); };
  server_.Get(pattern, plain);  // also serves HEAD
  server_.Options(pattern, plain);
  server_.Post(pattern, withBody);
  server_.Put(pattern, withBody);
  server_.Patch(pattern, withBody);
  server_.Delete(pattern, withBody);
}

void Service::route(std::string_view methodAndPath, RoutePolicy policy, Handler handler) {
  auto space = methodAndPath.find(' ');
  std::string method(space == std::string_view::npos ? "" : methodAndPath.substr(0, space));
  auto path = space == std::string_view::npos ? methodAndPath : methodAndPath.substr(space + 1);
  add(regexEscape(path), Route{std::move(method), policy, std::move(handler)});
}

void Service::fallback(Handler handler) { add(".*", Route{"", {}, std::move(handler)}); }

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
