#pragma once
// The title by which the shell finds the page's window, and the address that carries it.
#include <cstdint>
#include <string>

namespace orv {

// "ORV-DESKTOP-<pid>-<nanoseconds since 1970>"; the page takes it as its document title.
std::string makeSessionTitle(long pid, std::int64_t nanosecondsSinceEpoch);

// The base URL with desktop_session=<title> joined by "?", or by "&" when it already has a query.
std::string makePageURL(const std::string& baseURL, const std::string& sessionTitle);

}  // namespace orv
