#include "common/log_file.h"

#include <cstdio>

namespace orv {

std::FILE* openLogFile(const std::filesystem::path& path) {
  // "N": not inherited by the programs the host starts.
  return ::_wfopen(path.c_str(), L"abN");
}

void localTime(std::time_t when, std::tm& local) { ::localtime_s(&local, &when); }

}  // namespace orv
