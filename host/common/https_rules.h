#pragma once
// Rules both HTTPS clients apply to a request and its redirects.
#include <string>
#include <string_view>

namespace orv {

// "host:port" in lower case, the scheme's port when none is written; empty when it does not parse.
std::string authority(std::string_view url);

// A line break inside a value would start a header of the value's choosing.
bool holdsControlCharacter(std::string_view header);

bool isRedirect(long status);

}  // namespace orv
