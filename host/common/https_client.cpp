/*
 * Runs one GET through libcurl's easy interface and follows redirects itself, so that each hop's
 * headers, remaining time and target are settled before it starts. One handle serves all hops. A
 * Transfer local to httpsGet is shared with the callbacks, which stop a hop by their return value
 * and leave the cause there for failure to read. Trouble before a final status ends as an Error;
 * trouble after it becomes an answer whose body holds the error.
 */
#include "common/https_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "common/constants.h"
#include "common/https_rules.h"

namespace orv {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using StringList = std::unique_ptr<curl_slist, ListFree>;

// libcurl copies each string into the list but keeps only a pointer to a list set as an option, so
// the returned owner has to outlive the transfers that use it.
StringList stringList(const std::vector<std::string>& items) {
  curl_slist* list = nullptr;
  for (const auto& item : items)
    if (curl_slist* grown = curl_slist_append(list, item.c_str())) list = grown;
  return StringList(list);
}

CURL* newEasyHandle() {
  // Once per process, before the first handle; a function-local static is made exactly once.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialised ? curl_easy_init() : nullptr;
}

// What one hop of the exchange gathers while it runs.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  const std::function<bool()>* cancelled = nullptr;
  bool wasCancelled = false;
  const std::function<Result<void>(std::string_view)>* checkAddress = nullptr;
  std::optional<Error> refusedAddress;  // why the hop's last refused address was refused
};

// libcurl passes 1 as the element size, so the third parameter alone is the byte count. With a
// limit of 10, 8 bytes held and 5 arriving, 3 are appended, the size becomes 11 and the transfer
// stops.
std::size_t keepBody(char* data, std::size_t, std::size_t size, void* state) {
  auto& t = *static_cast<Transfer*>(state);
  // One byte past the limit is enough to know the body is too large.
  t.body.append(data, std::min(size, t.limit + 1 - t.body.size()));
  if (t.body.size() > t.limit) {
    t.tooLarge = true;
    return 0;  // a short count stops the transfer
  }
  return size;
}

// libcurl calls this during a transfer even while no data flows, so a cancellation also ends a
// stalled hop. A non-zero return aborts the transfer.
int watchProgress(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(state);
  if (t.cancelled && *t.cancelled && (*t.cancelled)()) t.wasCancelled = true;
  return t.wasCancelled ? 1 : 0;
}

// The numeric text of an IPv4 or IPv6 socket address; empty for any other family.
std::string addressText(const curl_sockaddr& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.family == AF_INET && address.addrlen >= sizeof(sockaddr_in)) {
    sockaddr_in in;
    // Copied rather than cast, so that the bytes of a generic sockaddr are not read through a
    // different type.
    std::memcpy(&in, &address.addr, sizeof in);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
  } else if (address.family == AF_INET6 && address.addrlen >= sizeof(sockaddr_in6)) {
    sockaddr_in6 in6;
    std::memcpy(&in6, &address.addr, sizeof in6);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
  }
  return text;
}

// Opens a connection's socket only to an address the caller accepts.
curl_socket_t openCheckedSocket(void* state, curlsocktype, curl_sockaddr* address) {
  auto& t = *static_cast<Transfer*>(state);
  std::string text = addressText(*address);
  // An address without text is refused without asking the caller, who would have nothing to judge.
  auto allowed = text.empty() ? fail("an address of an unknown kind") : (*t.checkAddress)(text);
  if (!allowed) {
    t.refusedAddress = allowed.error();
    // Refuses this address only: libcurl can go on to the host's next one.
    return CURL_SOCKET_BAD;
  }
  // Not inherited by the programs the host starts (dialogs, the browser).
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Causes recorded by the callbacks come first, because libcurl itself knows them only as an
// aborted callback or a failed write.
Error failure(CURLcode rc, const char* detail, const Transfer& t) {
  if (t.wasCancelled) return Error{"the request was cancelled"};
  if (t.tooLarge) return Error{"the answer is larger than " + std::to_string(t.limit) + " bytes"};
  // Every address that could be tried was refused, or the others could not be reached.
  if (t.refusedAddress && rc == CURLE_COULDNT_CONNECT) return *t.refusedAddress;
  // libcurl may leave the error buffer empty; its general text for the code then stands in.
  return Error{*detail ? detail : curl_easy_strerror(rc)};
}

}  // namespace

Result<HttpsAnswer> httpsGet(const HttpsClientOptions& options, const HttpsGet& request) {
  if (std::ranges::any_of(request.headers, holdsControlCharacter) ||
      std::ranges::any_of(request.originHeaders, holdsControlCharacter))
    return fail("a request header holds a control character");
  std::unique_ptr<CURL, EasyFree> easy(newEasyHandle());
  if (!easy) return fail("the HTTPS client could not be started");
  CURL* h = easy.get();
  StringList resolve = stringList(options.resolve);
  Transfer t{.limit = request.bodyLimit, .cancelled = &request.context.cancelled};
  char detail[CURL_ERROR_SIZE];

  // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host; the option above only checks that its
  // chain leads to a trusted root.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.get());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, std::string(kUserAgent).c_str());  // copied by libcurl
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // Zero switches progress reports on; without them watchProgress would not be called.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, watchProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  if (request.checkAddress) {
    t.checkAddress = &request.checkAddress;
    // The empty string also overrides a proxy named in the environment, which libcurl would use if
    // the option were left unset.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, openCheckedSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &t);
  }

  // Stays that of the first URL through all hops, so a redirect that leads back to it gets the
  // origin headers again.
  const std::string origin = authority(request.url);
  std::string url = request.url;
  for (int redirects = 0;; ++redirects) {
    std::vector<std::string> hopHeaders = request.headers;
    // A URL that does not parse has an empty authority. Without the first test, two such URLs
    // would compare equal and the origin headers would be sent.
    if (!origin.empty() && authority(url) == origin)
      hopHeaders.insert(hopHeaders.end(), request.originHeaders.begin(), request.originHeaders.end());
    StringList headers = stringList(hopHeaders);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // All hops share one deadline, so time spent on earlier ones shortens this one. The cast drops
    // fractions: 0.4 ms left becomes 0 and fails below, which matters because libcurl takes a
    // timeout of 0 as no limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request.context.deadline - Clock::now());
    if (left.count() <= 0) return fail("the time limit passed");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<long long>(left.count(), LONG_MAX)));
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // The previous hop's leftovers must go: its body would count towards this hop's limit, and its
    // refused address could be reported as this hop's failure.
    t.body.clear();
    t.refusedAddress.reset();
    detail[0] = '\0';
    CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    // The text belongs to the handle and lasts only until its next transfer or cleanup, so it is
    // copied.
    std::string contentType = type ? type : "";
    if (rc != CURLE_OK) {
      // Without a final answer's head the exchange failed; after it only the body did.
      if (status == 0 || isRedirect(status)) return std::unexpected(failure(rc, detail, t));
      // A 200 whose body passes the limit ends here, with its status and type kept and
      // bodyTooLarge set.
      return HttpsAnswer{status, std::move(contentType), std::unexpected(failure(rc, detail, t)), t.tooLarge};
    }
    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    // libcurl gives the target as an absolute URL even though it does not follow it. A redirect
    // status without a target is returned as the final answer.
    if (!isRedirect(status) || !location) return HttpsAnswer{status, std::move(contentType), std::move(t.body)};
    // With maxRedirects at 2, two redirects are followed and the third fails, as the counter then
    // stands at 2. At 0 the first one fails.
    if (redirects >= request.maxRedirects) return fail("too many redirects");
    url = location;
    if (request.checkRedirect)
      if (auto allowed = request.checkRedirect(url); !allowed) return std::unexpected(allowed.error());
  }
}

}  // namespace orv
