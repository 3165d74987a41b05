#pragma once
// Runs the real program as a service for API tests.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct ServiceProcess {
  // Starts `orvanta -no-window <args>` with a fresh XDG_CACHE_HOME and the extra environment,
  // and waits for the address it prints. Fails the calling test when it does not start.
  static ServiceProcess start(std::vector<std::string> args = {},
                              std::vector<std::pair<std::string, std::string>> env = {});
  ServiceProcess() = default;
  ServiceProcess(ServiceProcess&& other) noexcept;
  ServiceProcess& operator=(ServiceProcess&&) = delete;
  ServiceProcess(const ServiceProcess&) = delete;
  ~ServiceProcess();

  std::string log() const;  // the log file's content
  // The process's peak resident size so far (VmHWM), in bytes.
  long long peakResidentBytes() const;

  std::string baseURL;
  int port = 0;
  std::string cacheHome;
  pid_t pid = -1;
};
