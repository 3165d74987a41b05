/*
 * Builds the session's title and page address; the title goes into the query unescaped, as
 * letters, digits and hyphens need no escaping.
 */
#include "desktop/session.h"

namespace orv {

std::string makeSessionTitle(long pid, std::int64_t nanosecondsSinceEpoch) {
  return "ORV-DESKTOP-" + std::to_string(pid) + "-" + std::to_string(nanosecondsSinceEpoch);
}

std::string makePageURL(const std::string& baseURL, const std::string& sessionTitle) {
  const char* joiner = baseURL.find('?') == std::string::npos ? "?" : "&";
  return baseURL + joiner + "desktop_session=" + sessionTitle;
}

}  // namespace orv
