#pragma once
// The process log: "ORV yyyy/mm/dd hh:mm:ss message" lines, shared by every part of the host.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace orv {

class Logger {
 public:
  explicit Logger(std::FILE* out) : out_(out) {}
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void write(std::string_view message);

 private:
  std::mutex mutex_;
  std::FILE* out_;
};

// Opens the log file in the cache folder for appending; falls back to standard error.
Logger& makeLogger(const std::filesystem::path& cacheDir);

// Writes to the log that makeLogger opened, or to standard error before it is open.
void logMessage(std::string_view message);

// The line as written for a message at the current local time.
std::string formatLogLine(std::string_view message);

}  // namespace orv
