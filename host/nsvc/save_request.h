#pragma once
// The body of an NSVC save: the edited lists as the page sends them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/refusal.h"

namespace orv {

struct NSVCSatelliteEdit {
  std::string clientKey;
  std::int64_t originalId = 0;
  std::string name;
  std::int64_t angle = 0, selected = 0, lnb1 = 0, lnb2 = 0, diseqc = 0, originalLnb1 = 0, originalLnb2 = 0;
};

struct NSVCTransponderEdit {
  std::string clientKey;
  std::int64_t originalId = 0;
  std::string satelliteKey;
  std::int64_t frequency = 0, symbolRate = 0, polarQam = 0;
  std::string name;
};

struct NSVCServiceEdit {
  std::string clientKey;
  std::int64_t originalId = 0, type = 0;
  std::string transponderKey, name;
  std::int64_t serviceId = 0, lcn = 0, pmtPid = 0, pcrPid = 0, videoPid = 0, audioPid = 0, subtitlePid = 0,
               casSystem = 0, isSkip = 0, isCas = 0, isLock = 0, isHd = 0, videoStreamType = 0,
               audioStreamType = 0, favoriteIndex = 0;
  std::string provider;
};

struct NSVCFavoriteEdit {
  std::int64_t originalId = 0;
  std::string name;
};

struct NSVCSaveRequest {
  std::string token, name;
  std::vector<NSVCSatelliteEdit> satellites;
  std::vector<NSVCTransponderEdit> transponders;
  std::vector<NSVCServiceEdit> services;
  std::vector<NSVCFavoriteEdit> favorites;
};

// Keys match without regard to case, unknown keys are ignored, missing ones are 0 or empty;
// a value of the wrong JSON type, or a number that is not a 64-bit integer, fails.
// An empty body is an empty request. A refusal is 400 "invalid NSVC save request".
Decoded<NSVCSaveRequest> decodeNSVCSaveRequest(std::string_view body);

}  // namespace orv
