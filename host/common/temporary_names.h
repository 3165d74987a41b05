#pragma once
// The names of the temporary files of a save: ".orv-save-<pid>-<random>.tmp", so that a later
// save can tell whether the process that made one still runs.
#include <string>
#include <string_view>

namespace orv {

std::string randomTemporaryName(long pid);

// The pid in one of these names, or 0.
long pidOfTemporaryName(std::string_view name);

}  // namespace orv
