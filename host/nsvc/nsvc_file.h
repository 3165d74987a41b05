#pragma once
// Writing an edited NSVC database: a copy of the kept original whose four edited tables are
// replaced in one transaction, then checked.
#include <chrono>
#include <string>

#include "common/constants.h"
#include "common/error.h"
#include "nsvc/save_request.h"
#include "nsvc/sessions.h"

namespace orv {

// Writes the edited database to `outputPath` (a new file) within the time limit. The file's
// triggers and views do not run and stay in the written file as they were. On failure the file
// may exist and the caller deletes it.
Result<void> buildNSVCFile(const NSVCSession* session, const std::string& outputPath, const NSVCSaveRequest& request,
                           std::chrono::milliseconds timeLimit = kNSVCTimeLimit);

}  // namespace orv
