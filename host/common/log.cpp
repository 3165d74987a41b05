/*
 * Formats timestamped lines and writes them to one shared stream. makeLogger opens the log file
 * and publishes its Logger through an atomic pointer; logMessage reads that pointer and uses
 * standard error while it is null.
 */
#include "common/log.h"

#include <atomic>
#include <ctime>

#include "common/constants.h"
#include "common/log_file.h"
#include "common/paths.h"

namespace orv {

namespace {
std::atomic<Logger*> programLogger{nullptr};
}  // namespace

std::string formatLogLine(std::string_view message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localTime(now, local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string line = "ORV ";
  line += stamp;
  line += ' ';
  line += message;
  // The prefix means the line is not empty, so back() is valid even for an empty message.
  if (line.back() != '\n') line += '\n';
  return line;
}

void Logger::write(std::string_view message) {
  std::string line = formatLogLine(message);
  // Held over both write and flush, so lines from different threads do not mix; formatting needs
  // no lock.
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

Logger& makeLogger(const std::filesystem::path& cacheDir) {
  (void)makeFolders(cacheDir, 0755);  // a failure shows as the open failing below
  std::FILE* out = openLogFile(cacheDir / kLogFileName);
  static Logger logger(out ? out : stderr);
  programLogger = &logger;
  return logger;
}

void logMessage(std::string_view message) {
  static Logger standardError(stderr);
  Logger* log = programLogger.load();
  (log ? *log : standardError).write(message);
}

}  // namespace orv
