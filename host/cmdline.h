#pragma once
// The command line: one switch, then positional arguments.
#include <string>
#include <vector>

namespace orv {

struct CommandLine {
  bool noWindow = false;
  std::vector<std::string> positional;
};

struct CommandLineParse {
  CommandLine line;
  // -1: go on. Otherwise end the process with this status after writing `message`
  // (0: the usage was asked for; 2: the command line is wrong).
  int exitStatus = -1;
  std::string message;
};

// Parses the arguments after the program's own name. Switches take one or two dashes and
// an optional "=value"; parsing stops at the first argument that is not a switch, or after "--".
CommandLineParse parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

}  // namespace orv
