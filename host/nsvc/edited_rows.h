#pragma once
// The rows an NSVC save writes, built in memory from the snapshot of opening and the request
// before the database is touched.
#include <cstdint>
#include <vector>

#include "common/error.h"
#include "nsvc/save_request.h"
#include "nsvc/snapshot.h"

namespace orv {

struct NSVCEditedRows {
  std::vector<LnbRow> newLnbs;  // appended; existing LNB rows are never changed
  std::vector<SatRow> satellites;
  std::vector<TpRow> transponders;
  std::vector<SvcRow> services;
  std::vector<FavRow> favorites;
  std::int64_t largestServiceId = -1;  // for sqlite_sequence
};

Result<NSVCEditedRows> buildEditedNSVCRows(const NSVCSnapshot& snapshot, const NSVCSaveRequest& request);

}  // namespace orv
