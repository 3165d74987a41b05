/*
 * Stateless checks and a comparison key for origins, which httpsGet consults before sending and
 * after each answer.
 */
#include "common/https_rules.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/url.h"

namespace orv {

std::string authority(std::string_view url) {
  auto parsed = URL::parse(url);
  if (!parsed) return {};
  return lowered(parsed->host() + ":" + parsed->port());
}

bool holdsControlCharacter(std::string_view header) {
  // The unsigned parameter keeps UTF-8 bytes above 0x7F from turning negative and passing as below
  // 0x20.
  return std::ranges::any_of(header, [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; });
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace orv
