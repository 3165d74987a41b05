#pragma once
// Runs work in a forked child, so that a hang can be cut off and the memory it took measured.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

struct ChildRun {
  bool finished = false;    // false: still running at the bound, or past the memory bound, then killed
  std::string message;      // what the work returned
  long peakKilobytes = 0;   // the child's peak resident size
};

// The resident size of a process, in kilobytes; 0 once it is gone.
inline long residentKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

// `memoryLimitKilobytes` bounds the child's resident size, so a fault cannot take the machine's
// memory: the child is watched and killed past it. (A limit on its address space would be simpler,
// but the address sanitizer reserves terabytes of it for its own bookkeeping.)
inline ChildRun runInChild(const std::function<std::string()>& work, std::chrono::seconds bound,
                           long memoryLimitKilobytes = 3L << 20) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string message = work();
    (void)!::write(fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  int status = 0;
  rusage usage{};
  auto deadline = std::chrono::steady_clock::now() + bound;
  pid_t done = 0;
  while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline &&
         residentKilobytes(pid) < memoryLimitKilobytes)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::wait4(pid, &status, 0, &usage);
  }
  run.finished = done == pid && WIFEXITED(status);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) run.message.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}
