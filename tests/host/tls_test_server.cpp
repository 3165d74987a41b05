/*
 * Runs an HTTPS server on a loopback port in its own thread, with a certificate generated for each
 * instance. Each GET is recorded and then answered by the handler last given to serve(), which a
 * test may replace while the server runs; one mutex guards both the handler and the record.
 * clientOptions() ties a client to the server by trusting the certificate file and pointing the
 * names at the port, so it is of use only while the object lives.
 */
#include "tls_test_server.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "common/connections.h"

namespace fs = std::filesystem;

// The first name is also the certificate's common name. A name added here is covered by both the
// certificate and clientOptions().
const std::vector<std::string> TlsTestServer::kNames = {"update.velmora.example", "www.velmora.example", "velmora.example",
                                                        "feed.example", "mirror.example", "lists.example"};

namespace {

// Turns an OpenSSL free function into a stateless deleter type, so unique_ptr releases each object
// on every return path, including a failed ASSERT.
template <auto Free>
struct Freer {
  template <class T>
  void operator()(T* p) const { Free(p); }
};

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext()
// stores a copy, so ext still frees its own object.
void addExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION_free>> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
  ASSERT_TRUE(ext);
  X509_add_ext(cert, ext.get(), -1);
}

// A self-signed certificate for the names, valid for a day, and its key, as PEM files.
void makeCertificate(const std::vector<std::string>& names, const fs::path& certFile, const fs::path& keyFile) {
  std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, Freer<X509_free>> cert(X509_new());
  ASSERT_TRUE(key && cert);
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Starting an hour in the past keeps the certificate valid if clocks differ slightly.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* subject = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(names[0].c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(cert.get(), subject);
  std::string alt;
  // Two names a and b give "DNS:a,DNS:b".
  for (const auto& name : names) alt += (alt.empty() ? "DNS:" : ",DNS:") + name;
  addExtension(cert.get(), NID_subject_alt_name, alt);
  addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  // The signature covers all the fields and extensions, so nothing may be changed after it.
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
  std::unique_ptr<BIO, Freer<BIO_free_all>> certOut(BIO_new_file(certFile.c_str(), "w"));
  std::unique_ptr<BIO, Freer<BIO_free_all>> keyOut(BIO_new_file(keyFile.c_str(), "w"));
  ASSERT_TRUE(certOut && keyOut);
  ASSERT_EQ(PEM_write_bio_X509(certOut.get(), cert.get()), 1);
  ASSERT_EQ(PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
}

}  // namespace

TlsTestServer::TlsTestServer() {
  // As in the service: a client that stops reading must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // The process id separates parallel test runs, and the counter separates servers within one
  // process.
  static int count = 0;
  dir_ = fs::temp_directory_path() / ("orv-tls-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
  fs::create_directories(dir_);
  makeCertificate(kNames, dir_ / "cert.pem", dir_ / "key.pem");
  server_ = std::make_unique<httplib::SSLServer>((dir_ / "cert.pem").c_str(), (dir_ / "key.pem").c_str());
  // The service's own connection tasks: the program's accept() hands every socket to them.
  server_->new_task_queue = [] { return new orv::ConnectionTasks(std::chrono::seconds(10), 128); };
  // One request per connection: a client has to connect again for each request, including after a
  // redirect to this server.
  server_->set_keep_alive_max_count(1);
  auto any = [this](const httplib::Request& req, httplib::Response& res) {
    // The handler is copied under the lock but called outside it, so a slow one does not hold up
    // serve(), seen() or other requests. Recording comes first, so a client that has its answer
    // finds the request in seen().
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.get_header_value("Host"), req.target, req.headers});
      handler = handler_;
    }
    if (handler) handler(req, res);
  };
  server_->Get(".*", any);
  // Binding before the thread starts means the port is known and fixed when the constructor
  // returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is lost on a server that has not started serving yet.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(server_->is_running()) << "the test server did not start";
}

TlsTestServer::~TlsTestServer() {
  // stop() makes listen_after_bind() return, without which join() would wait forever.
  server_->stop();
  thread_.join();
  fs::remove_all(dir_);
}

void TlsTestServer::serve(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void TlsTestServer::serveBody(const std::string& body, int status, std::map<std::string, std::string> redirects,
                              const std::string& type) {
  // The lambda outlives this call, so it captures copies. Redirects are looked up by path without
  // the query: an entry for "/a" also matches "/a?x=1".
  serve([=](const httplib::Request& req, httplib::Response& res) {
    if (auto to = redirects.find(req.path); to != redirects.end()) return res.set_redirect(to->second, 302);
    res.status = status;
    res.set_content(body, type);
  });
}

std::vector<TlsTestServer::Seen> TlsTestServer::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::string TlsTestServer::url(const std::string& host, const std::string& path) const {
  return "https://" + host + ":" + std::to_string(port_) + path;
}

std::string TlsTestServer::resolveEntry(const std::string& host) const {
  return host + ":" + std::to_string(port_) + ":127.0.0.1";
}

orv::HttpsClientOptions TlsTestServer::clientOptions() const {
  // The certificate is self-signed and marked as a CA, so the same file serves as the client's
  // trust root.
  orv::HttpsClientOptions options{.caFile = (dir_ / "cert.pem").string()};
  for (const auto& name : kNames) options.resolve.push_back(resolveEntry(name));
  return options;
}
