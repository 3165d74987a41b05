#pragma once
// Runs work in a forked child, so that a hang can be cut off and the memory it took measured.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

struct ChildRun {
  bool finished = false;  // false: still running at the bound, then killed
  std::string message;    // what the work returned
  long peakKilobytes = 0; // the child's peak resident size
};

// `addressLimit` caps the child's address space, so a fault cannot take the machine's memory.
inline ChildRun runInChild(const std::function<std::string()>& work, std::chrono::seconds bound,
                           rlim_t addressLimit = rlim_t(3) << 30) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    rlimit limit{addressLimit, addressLimit};
    ::setrlimit(RLIMIT_AS, &limit);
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
  while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
