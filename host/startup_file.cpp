#include "startup_file.h"

#include <filesystem>
#include <system_error>

#include "common/constants.h"

namespace orv {

namespace {

// Names are UTF-8 on every system: as char8_t, Windows does not read them in its ANSI code page.
std::filesystem::path utf8Path(const std::string& name) { return std::u8string(name.begin(), name.end()); }

std::string utf8Name(const std::filesystem::path& path) {
  auto name = path.u8string();
  return {name.begin(), name.end()};
}

}  // namespace

std::string resolveStartupFile(const std::vector<std::string>& positional) {
  if (positional.empty() || positional.front().empty()) return {};
  std::error_code ec;
  auto path = std::filesystem::absolute(utf8Path(positional.front()), ec).lexically_normal();
  if (ec) return {};
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return {};
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kStartupFileLimit) return {};
  return utf8Name(path);
}

}  // namespace orv
