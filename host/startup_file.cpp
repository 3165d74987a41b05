#include "startup_file.h"

#include <filesystem>
#include <system_error>

#include "common/constants.h"

namespace orv {

std::string resolveStartupFile(const std::vector<std::string>& positional) {
  if (positional.empty() || positional.front().empty()) return {};
  std::error_code ec;
  auto path = std::filesystem::absolute(positional.front(), ec).lexically_normal();
  if (ec) return {};
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return {};
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kStartupFileLimit) return {};
  return path.string();
}

}  // namespace orv
