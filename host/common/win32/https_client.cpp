// HTTPS over WinHTTP: the system's TLS and certificate store, no proxy when addresses are checked,
// redirects followed here hop by hop so that each is checked, and the address of every connection
// checked as WinHTTP is about to connect to it.
#include "common/https_client.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/constants.h"
#include "common/https_rules.h"
#include "common/url.h"
#include "common/win32/wide_text.h"

namespace orv {

namespace {

using Clock = std::chrono::steady_clock;

struct HandleClose {
  void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleClose>;

// WinHTTP's own codes are worded by winhttp.dll.
std::string winhttpReason(DWORD code) {
  // Worded here so that WinHTTP's own timeout reads the same as the deadline passing.
  if (code == ERROR_WINHTTP_TIMEOUT) return "the time limit passed";
  return windowsReason(code, code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST ? ::GetModuleHandleW(L"winhttp.dll") : nullptr);
}

// What one hop watches while WinHTTP works on it.
struct Hop {
  // Points into the caller's HttpsGet, which outlives the hop; null when no check was asked for.
  const std::function<Result<void>(std::string_view)>* checkAddress = nullptr;
  // Kept because closing the request leaves WinHTTP with an error code that says nothing of the
  // refusal.
  std::optional<Error> refusedAddress;
  // Owns the open request. Whoever exchanges it for null closes the handle, so the status
  // callback, the deadline thread and httpsGet cannot close it twice.
  std::atomic<HINTERNET> request = nullptr;
};

// Called by WinHTTP on the working thread before each connection; a refused address ends the hop
// before anything is sent to it.
void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, void* info, DWORD) {
  auto* hop = reinterpret_cast<Hop*>(context);
  // The callback is set on the session and hears of other events too; the context is the Hop
  // passed to WinHttpSendRequest, and for this status `info` is the address as wide text.
  if (!hop || !hop->checkAddress || status != WINHTTP_CALLBACK_STATUS_CONNECTING_TO_SERVER || !info) return;
  std::string address = fromWide(static_cast<const wchar_t*>(info));
  if (auto allowed = (*hop->checkAddress)(address); !allowed) {
    hop->refusedAddress = allowed.error();
    // With the handle closed, the send or receive under way fails, and httpsGet then reports
    // refusedAddress.
    if (HINTERNET open = hop->request.exchange(nullptr)) ::WinHttpCloseHandle(open);
  }
}

// Closes the hop's request at the deadline: the call waiting on it then fails at once.
class DeadlineWatch {
 public:
  DeadlineWatch(Hop& hop, Clock::time_point deadline)
      : thread_([this, &hop, deadline] {
          std::unique_lock lock(mutex_);
          // False only when the deadline came with finished_ still unset; the predicate also
          // absorbs spurious wakeups.
          if (!done_.wait_until(lock, deadline, [this] { return finished_; })) {
            // Set before the close, so that the call which fails because of it already finds
            // passed() true.
            passed_ = true;
            if (HINTERNET request = hop.request.exchange(nullptr)) ::WinHttpCloseHandle(request);
          }
        }) {}
  ~DeadlineWatch() {
    {
      // Changed under the lock: otherwise the notification could fall between the thread's look at
      // finished_ and its sleep, and the join would last until the deadline.
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  bool passed() const { return passed_; }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::atomic<bool> passed_ = false;
  // Declared last, since members are built in order and the thread uses the mutex, the condition
  // and both flags as soon as it starts.
  std::thread thread_;
};

// Asks twice: the first call, without a buffer, is meant to fail and give the size in bytes. A
// missing header fails with another code and comes back as empty text.
std::wstring queryHeader(HINTERNET request, DWORD which) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size, WINHTTP_NO_HEADER_INDEX))
    return {};
  // On success the size no longer counts the terminating zero, so this trims it off.
  value.resize(size / sizeof(wchar_t));
  return value;
}

// A redirect's Location made absolute against the URL it came from.
std::string absoluteTarget(const URL& base, const std::string& location) {
  // Only absolute URLs parse, so whatever gets past this line is relative to `base`.
  if (URL::parse(location)) return location;
  std::string origin = base.scheme() + "://" + base.host() + (base.hasPort() ? ":" + base.port() : "");
  if (location.starts_with("//")) return base.scheme() + ":" + location;
  if (location.starts_with('/')) return origin + location;
  std::string path = base.target();
  path = path.substr(0, path.find('?'));
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

struct HopAnswer {
  long status = 0;
  std::string contentType;
  std::string location;
  // A failure here does not undo the hop: status and content type stay valid and are handed to the
  // caller beside it, except on a redirect.
  Result<std::string> body;
  bool tooLarge = false;
};

}  // namespace

// Runs one loop turn per URL over a single session. Each turn parses the URL, checks scheme,
// cancellation and time left, sends a GET and reads the body, then either returns or takes the
// Location as the next URL. A failure before the status is known is the function's error; a later
// one travels inside the answer's body.
Result<HttpsAnswer> httpsGet(const HttpsClientOptions& options, const HttpsGet& request) {
  // The system's store and resolver are the only ones WinHTTP knows.
  if (!options.caFile.empty() || !options.resolve.empty())
    return fail("WinHTTP uses the system's certificates and name resolution only");
  // A line break inside a header would end it early and start another one.
  if (std::ranges::any_of(request.headers, holdsControlCharacter) ||
      std::ranges::any_of(request.originHeaders, holdsControlCharacter))
    return fail("a request header holds a control character");
  // Behind a proxy WinHTTP would connect to the proxy, and the check would see that address
  // instead of the server's.
  DWORD access = request.checkAddress ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
  Handle session(::WinHttpOpen(toWide(kUserAgent).c_str(), access, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return fail("the HTTPS client could not be started: " + winhttpReason(::GetLastError()));
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  if (!::WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;  // before TLS 1.3 was known
    ::WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  }
  ::WinHttpSetStatusCallback(session.get(), onStatus, WINHTTP_CALLBACK_FLAG_CONNECT_TO_SERVER, 0);

  // Remembered from the first URL, as `url` changes with every redirect.
  const std::string origin = authority(request.url);
  std::string url = request.url;
  for (int redirects = 0;; ++redirects) {
    auto parsed = URL::parse(url);
    if (!parsed) return fail("URL rejected: " + parsed.error().message);
    // Tested on each hop, so a redirect to plain http ends the request too.
    if (parsed->scheme() != "https") return fail("Protocol \"" + parsed->scheme() + "\" not supported");
    if (request.context.cancelled && request.context.cancelled()) return fail("the request was cancelled");
    // The deadline covers all hops together; each one gets what the earlier ones left.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request.context.deadline - Clock::now());
    if (left.count() <= 0) return fail("the time limit passed");

    std::string host = comparableHost(parsed->host());
    // The scheme is https here, so port() gives "443" when none is written and the conversion
    // always has digits.
    Handle connection(::WinHttpConnect(session.get(), toWide(host).c_str(),
                                       static_cast<INTERNET_PORT>(std::stoi(parsed->port())), 0));
    if (!connection) return fail(winhttpReason(::GetLastError()));
    Hop hop;
    hop.checkAddress = request.checkAddress ? &request.checkAddress : nullptr;
    HINTERNET handle = ::WinHttpOpenRequest(connection.get(), L"GET", toWide(parsed->target()).c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    if (!handle) return fail(winhttpReason(::GetLastError()));
    // From here on the hop owns the handle, not a Handle, because other code may have to close it
    // while a call is waiting on it.
    hop.request = handle;
    // Left to itself WinHTTP would follow redirects without checkRedirect and without the choice
    // of headers made below.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    ::WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // These limits apply to each phase separately and could add up to more than the time left;
    // DeadlineWatch bounds the whole. The value is above 0 here, which matters because WinHTTP
    // takes 0 as no limit.
    int ms = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
    ::WinHttpSetTimeouts(handle, ms, ms, ms, ms);

    std::vector<std::string> hopHeaders = request.headers;
    // originHeaders go only to the authority first asked for: a redirect elsewhere loses them, one
    // that leads back gets them again.
    if (!origin.empty() && authority(url) == origin)
      hopHeaders.insert(hopHeaders.end(), request.originHeaders.begin(), request.originHeaders.end());
    std::wstring headers;
    for (const auto& header : hopHeaders) headers += toWide(header) + L"\r\n";

    HopAnswer answer;
    {
      // Lives in this block so that its thread is joined before `hop`, which it refers to, is
      // gone.
      DeadlineWatch watch(hop, request.context.deadline);
      // The causes known here come first: after a refusal or the deadline, WinHTTP's code only
      // reflects the closed handle.
      auto ended = [&](DWORD err) -> Error {
        if (hop.refusedAddress) return *hop.refusedAddress;
        if (watch.passed()) return Error{"the time limit passed"};
        return Error{winhttpReason(err)};
      };
      auto context = reinterpret_cast<DWORD_PTR>(&hop);
      // A length of -1 lets WinHTTP measure the zero-terminated headers itself.
      if (!::WinHttpSendRequest(handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                headers.empty() ? 0 : static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0, 0, context) ||
          !::WinHttpReceiveResponse(handle, nullptr)) {
        // Worked out before the close below, which may change the last error.
        Error why = ended(::GetLastError());
        if (HINTERNET open = hop.request.exchange(nullptr)) ::WinHttpCloseHandle(open);
        return std::unexpected(why);
      }
      DWORD status = 0, size = sizeof status;
      ::WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                            &status, &size, WINHTTP_NO_HEADER_INDEX);
      answer.status = static_cast<long>(status);
      answer.contentType = fromWide(queryHeader(handle, WINHTTP_QUERY_CONTENT_TYPE));
      answer.location = fromWide(queryHeader(handle, WINHTTP_QUERY_LOCATION));
      std::string body;
      char buf[65536];
      for (;;) {
        // Looked at between reads only; a read that is waiting is ended by the deadline.
        if (request.context.cancelled && request.context.cancelled()) {
          answer.body = fail("the request was cancelled");
          break;
        }
        DWORD got = 0;
        if (!::WinHttpReadData(handle, buf, sizeof buf, &got)) {
          answer.body = std::unexpected(ended(::GetLastError()));
          break;
        }
        // A successful read of no bytes marks the end of the body.
        if (got == 0) {
          answer.body = std::move(body);
          break;
        }
        // One byte past the limit is enough to know the body is too large.
        body.append(buf, std::min<std::size_t>(got, request.bodyLimit + 1 - body.size()));
        // With a limit of 10 and 8 bytes held, a read of 5 adds 3; the 11 bytes then exceed the
        // limit.
        if (body.size() > request.bodyLimit) {
          answer.tooLarge = true;
          answer.body = fail("the answer is larger than " + std::to_string(request.bodyLimit) + " bytes");
          break;
        }
      }
      if (HINTERNET open = hop.request.exchange(nullptr)) ::WinHttpCloseHandle(open);
    }
    // A redirect whose body broke off is no final answer.
    if (isRedirect(answer.status) && !answer.body) return std::unexpected(answer.body.error());
    // A redirect status without a Location leads nowhere and is returned as an ordinary answer.
    if (!isRedirect(answer.status) || answer.location.empty())
      return HttpsAnswer{answer.status, std::move(answer.contentType), std::move(answer.body), answer.tooLarge};
    // With maxRedirects at 3, three redirects are followed and the fourth fails.
    if (redirects >= request.maxRedirects) return fail("too many redirects");
    // checkRedirect is given the absolute form, the same text the next turn parses.
    url = absoluteTarget(*parsed, answer.location);
    if (request.checkRedirect)
      if (auto allowed = request.checkRedirect(url); !allowed) return std::unexpected(allowed.error());
  }
}

}  // namespace orv
