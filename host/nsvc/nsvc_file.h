#pragma once
// Writing an edited NSVC database: a copy of the kept original whose four edited tables are
// replaced in one transaction, then checked.
#include <string>

#include "common/error.h"
#include "nsvc/save_request.h"
#include "nsvc/sessions.h"

namespace orv {

// Writes the edited database to `outputPath` (a new file). On failure the file may exist and
// the caller deletes it.
Result<void> buildNSVCFile(const NSVCSession* session, const std::string& outputPath, const NSVCSaveRequest& request);

}  // namespace orv
