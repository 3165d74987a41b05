#pragma once
// Files only the owner may read: the kept NSVC copies.
#include <string>
#include <string_view>

#include "common/error.h"

namespace orv {

// Creates a new file with mode 0600 (never an existing one or a link) and writes all of `bytes`.
// On failure nothing is left at `path`.
Result<void> writePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace orv
