#pragma once
// Starting outside programs.
#include <string>
#include <vector>

#include "common/error.h"

namespace orv {

struct ProcessOutcome {
  int exitStatus = -1;  // -1 when the program ended by a signal
  std::string output;   // what it wrote to standard output
};

// Runs a program found along PATH, waits for it and collects its standard output.
Result<ProcessOutcome> runProgram(const std::vector<std::string>& argv);

}  // namespace orv
