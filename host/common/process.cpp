/*
 * Starts programs with posix_spawnp and waits for them or ends them by process group. runProgram
 * drains both pipes until they close, waits for the exit without reaping, takes the pid out of a
 * shared set and only then reaps. endRunningPrograms signals the groups in that set under the same
 * mutex. spawnProgram keeps no record, so its caller has to pass the pid on to endProcessGroup or
 * reapInBackground.
 */
#include "common/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "common/unique_fd.h"

extern char** environ;

namespace orv {

namespace {

constexpr std::size_t kErrorTextLimit = 65536;

// How a child starts: its streams, no descriptor of ours beyond them, default signals.
class SpawnSetup {
 public:
  explicit SpawnSetup(bool ownProcessGroup) {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Ignored signals and the blocked mask would otherwise pass through exec: a SIGPIPE ignored
    // here would stay ignored in the child.
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (ownProcessGroup) {
      flags |= POSIX_SPAWN_SETPGROUP;
      // Zero makes the child's pid its group id, so kill with the negated pid reaches it and the
      // descendants that stay in its group.
      posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  void nullStream(int fd) { posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0); }
  // The copy made by dup2 lacks close-on-exec, so the child keeps it although the pipe was opened
  // with O_CLOEXEC.
  void stream(int fd, int from) { posix_spawn_file_actions_adddup2(&actions, from, fd); }

  // Call it after nullStream and stream: the actions run in the order added, and the closing added
  // here would otherwise shut the pipe ends before they are copied.
  Result<pid_t> spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return fail("no program given");
    // The listener and open files stay ours, even in a program that outlives us.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (rc != 0) return fail(argv[0] + ": " + std::strerror(rc));
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
};

// The programs runProgram waits for. A pid stays here until the program has ended but before it
// is reaped, so signalling its group under the lock never reaches a reused id.
struct RunningPrograms {
  std::mutex mutex;
  std::set<pid_t> pids;
  // Once true it stays true. runProgram tests it under the mutex, so no program starts after the
  // signals went out.
  bool ending = false;
};

RunningPrograms& running() {
  static RunningPrograms programs;
  return programs;
}

void waitForExit(pid_t pid, int* status = nullptr) {
  int ignored = 0;
  while (::waitpid(pid, status ? status : &ignored, 0) < 0 && errno == EINTR) {
  }
}

// Collects standard output whole and standard error up to its limit, until both are closed.
void collect(int out, int err, ProcessOutcome& outcome) {
  // Both pipes are polled together, because reading one to its end first could deadlock with a
  // child blocked on the other, full one. The end comes when the last holder closes them, which
  // may be a descendant that outlives the child.
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll skips negative descriptors, so this retires the stream.
        fds[i].fd = -1;
        --open;
      } else if (i == 0) {
        outcome.output.append(buf, static_cast<std::size_t>(n));
      } else if (outcome.errors.size() < kErrorTextLimit) {
        // With 65000 bytes held and 4096 arriving, 536 are kept. Later bytes are still read but
        // dropped, so the child does not block on a full pipe.
        outcome.errors.append(buf, std::min(static_cast<std::size_t>(n), kErrorTextLimit - outcome.errors.size()));
      }
    }
  }
}

}  // namespace

Result<ProcessOutcome> runProgram(const std::vector<std::string>& argv) {
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  UniqueFd outRead(outPipe[0]), outWrite(outPipe[1]);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  UniqueFd errRead(errPipe[0]), errWrite(errPipe[1]);

  SpawnSetup setup(true);
  setup.nullStream(STDIN_FILENO);
  setup.stream(STDOUT_FILENO, outWrite.get());
  setup.stream(STDERR_FILENO, errWrite.get());
  auto& programs = running();
  pid_t pid = 0;
  {
    // Spawning and recording share one lock; otherwise endRunningPrograms could run between them
    // and miss the new child.
    std::lock_guard lock(programs.mutex);
    if (programs.ending) return fail(argv.empty() ? "no program given" : argv[0] + ": the program is ending");
    auto spawned = setup.spawn(argv);
    if (!spawned) return std::unexpected(spawned.error());
    pid = *spawned;
    programs.pids.insert(pid);
  }
  // While this process holds the write ends, read reports no end and collect would not return.
  outWrite.reset();
  errWrite.reset();

  ProcessOutcome outcome;
  collect(outRead.get(), errRead.get(), outcome);
  siginfo_t info{};
  // WNOWAIT leaves the ended child unreaped, which keeps its id taken until it has left the set.
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(programs.mutex);
    programs.pids.erase(pid);
  }
  int status = 0;
  waitForExit(pid, &status);
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

void endRunningPrograms(std::chrono::milliseconds grace) {
  auto& programs = running();
  auto signalAll = [&](int sig) {
    std::lock_guard lock(programs.mutex);
    programs.ending = true;
    for (pid_t pid : programs.pids) ::kill(-pid, sig);
    return !programs.pids.empty();
  };
  if (!signalAll(SIGTERM)) return;
  auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(programs.mutex);
      if (programs.pids.empty()) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Programs whose pids were erased during the grace period are no longer in the set, so KILL goes
  // only to the rest.
  signalAll(SIGKILL);
}

Result<pid_t> spawnProgram(const std::vector<std::string>& argv, bool ownProcessGroup) {
  SpawnSetup setup(ownProcessGroup);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) setup.nullStream(fd);
  return setup.spawn(argv);
}

void endProcessGroup(pid_t leader, std::chrono::milliseconds grace) {
  // A pid of 0 would make kill signal this process's own group.
  if (leader <= 0) return;
  ::kill(-leader, SIGTERM);
  bool reaped = false;
  auto deadline = std::chrono::steady_clock::now() + grace;
  // The unreaped leader keeps the group id from being reused while we signal it.
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (!reaped && ::waitpid(leader, &status, WNOHANG) == leader) reaped = true;
    // Signal 0 only asks whether the group exists. The leader is reaped just before, because as a
    // zombie it would still count as a member and the loop would use up the whole grace period.
    if (::kill(-leader, 0) != 0 && errno == ESRCH) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (::kill(-leader, 0) == 0) ::kill(-leader, SIGKILL);
  // With a grace of zero the loop does not run, and the leader is reaped here after the KILL.
  if (!reaped) waitForExit(leader);
}

void reapInBackground(pid_t pid) {
  std::thread([pid] { waitForExit(pid); }).detach();
}

}  // namespace orv
