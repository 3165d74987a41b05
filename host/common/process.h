#pragma once
// Starting outside programs.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/error.h"

namespace orv {

struct ProcessOutcome {
  int exitStatus = -1;  // -1 when the program ended by a signal
  std::string output;   // what it wrote to standard output
  std::string errors;   // the first 64 KiB it wrote to standard error
};

// Runs a program found along PATH in a process group of its own, waits for it and collects its
// output. It gets /dev/null as standard input, none of this process's other descriptors and
// default signal handling. Until it ends, endRunningPrograms can end it.
Result<ProcessOutcome> runProgram(const std::vector<std::string>& argv);

// Ends the groups of every program that runProgram is waiting for (TERM, up to `grace`, then
// KILL), so no dialog outlives this process; runProgram starts nothing afterwards.
void endRunningPrograms(std::chrono::milliseconds grace);

// Starts a program found along PATH (or named by its path) without waiting for it. It gets
// /dev/null for its standard streams, none of this process's other descriptors and default
// signal handling; with `ownProcessGroup` it leads a new process group of its own.
// The caller reaps it: endProcessGroup, or reapInBackground.
Result<pid_t> spawnProgram(const std::vector<std::string>& argv, bool ownProcessGroup);

// Ends the process group that `leader` leads: TERM to the group, up to `grace` for it to go, then
// KILL to whatever is left; reaps the leader.
void endProcessGroup(pid_t leader, std::chrono::milliseconds grace);

// Reaps a spawned program on a background thread whenever it ends.
void reapInBackground(pid_t pid);

}  // namespace orv
