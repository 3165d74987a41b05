#pragma once
// The file named on the command line, offered to the page once it starts.
#include <string>
#include <vector>

namespace orv {

// The first positional argument made absolute, when it names an existing file that is not a
// folder and is at most 128 MiB; otherwise empty. Nothing is reported for a dropped file.
std::string resolveStartupFile(const std::vector<std::string>& positional);

}  // namespace orv
