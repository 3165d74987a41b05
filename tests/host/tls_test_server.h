#pragma once
// A local HTTPS server for the client's tests, on loopback, with a certificate made at start for
// the maker's names and a feed provider's. Clients reach it under those names through the resolve list of
// clientOptions(), trusting only its certificate; every other name resolves as usual.
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/https_client.h"

class TlsTestServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  struct Seen {
    std::string host;    // the Host header
    std::string target;  // path and query as sent
    httplib::Headers headers;
  };

  TlsTestServer();
  ~TlsTestServer();

  // Answers every request from now on.
  void serve(Handler handler);
  // Every request gets this status and body, unless its path is redirected (path → target, 302).
  void serveBody(const std::string& body, int status, std::map<std::string, std::string> redirects, const std::string& type);
  std::vector<Seen> seen() const;

  int port() const { return port_; }
  // "https://<host>:<port><path>"
  std::string url(const std::string& host, const std::string& path) const;
  // "<host>:<port>:127.0.0.1": the name leads to this server.
  std::string resolveEntry(const std::string& host) const;
  // Trusts this server's certificate; its names lead to it.
  orv::HttpsClientOptions clientOptions() const;

  static const std::vector<std::string> kNames;

  // The host's JSON answer to a refused request: {"error": message, "ok": false}.
  static std::string failed(const std::string& message) { return R"({"error":")" + message + R"(","ok":false})" "\n"; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<Seen> seen_;
};
