/*
 * Spawns the program under test with its standard output on a pipe and learns the service's
 * address from what it prints there. start() blocks until the first newline or the end of output,
 * so a caller gets back a process that has already announced its port. The returned object owns
 * the child and its cache folder: log() reads from that folder, and the destructor kills the child
 * before deleting it.
 */
#include "service_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

ServiceProcess ServiceProcess::start(std::vector<std::string> args,
                                     std::vector<std::pair<std::string, std::string>> env) {
  ServiceProcess sp;
  char dirTemplate[] = "/tmp/orv-api-XXXXXX";
  sp.cacheHome = ::mkdtemp(dirTemplate);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  env.emplace_back("XDG_CACHE_HOME", sp.cacheHome);
  for (const auto& [k, v] : env) {
    // An inherited value is dropped so that the new one is the only entry for its key. Matching on
    // "PATH=" rather than "PATH" leaves a variable such as PATHEXT alone. XDG_CACHE_HOME is last
    // in env, so it also replaces one given by the caller.
    std::erase_if(envStrings, [&](const std::string& s) { return s.starts_with(k + "="); });
    envStrings.push_back(k + "=" + v);
  }
  std::vector<char*> envp;
  // These pointers borrow the strings' storage, so envStrings must not change from here until the
  // spawn.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  args.insert(args.begin(), {ORVANTA_BIN, "-no-window"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = ::posix_spawn(&sp.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  EXPECT_EQ(rc, 0) << "cannot start " << ORVANTA_BIN;

  // The parent's write end is closed by now, so a child that exits without printing ends the loop
  // instead of blocking it.
  std::string seen;
  char buf[256];
  ssize_t n;
  while (seen.find('\n') == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0) seen.append(buf, n);
  ::close(out[0]);
  auto at = seen.find("started at ");
  EXPECT_NE(at, std::string::npos) << "no address printed: " << seen;
  if (at != std::string::npos) {
    sp.baseURL = seen.substr(at + 11, seen.find('\n', at) - at - 11);
    sp.port = std::atoi(sp.baseURL.substr(sp.baseURL.rfind(':') + 1).c_str());
  }
  return sp;
}

ServiceProcess::ServiceProcess(ServiceProcess&& o) noexcept
    : baseURL(std::move(o.baseURL)), port(o.port), cacheHome(std::move(o.cacheHome)), pid(o.pid) {
  // The moved-from object's destructor then neither kills the child nor removes the folder.
  o.pid = -1;
  o.cacheHome.clear();
}

ServiceProcess::~ServiceProcess() {
  // A pid of -1 must not reach kill(), where it means every process that may be signalled. Waiting
  // reaps the child and ensures it no longer writes to the folder removed next.
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (!cacheHome.empty()) std::filesystem::remove_all(cacheHome);
}

std::string ServiceProcess::log() const {
  std::ifstream in(std::filesystem::path(cacheHome) / "Orvanta" / "Orvanta-v7-0-12.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

long long ServiceProcess::peakResidentBytes() const {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // The kernel gives the value in kB: "VmHWM: 2048 kB" yields 2048 * 1024 = 2097152 bytes.
  while (std::getline(in, line))
    if (line.starts_with("VmHWM:")) return std::atoll(line.c_str() + 6) * 1024;
  ADD_FAILURE() << "no VmHWM for " << pid;
  return 0;
}
