#pragma once
// The browser's command line: application mode on the page, a private profile, off screen.
#include <string>
#include <vector>

namespace orv {

// The arguments after the program's name, in the order the browser receives them.
std::vector<std::string> browserArguments(const std::string& pageURL, const std::string& profileDir);

}  // namespace orv
