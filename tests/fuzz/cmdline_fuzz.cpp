// Arbitrary argument lists: the parser must end in a clean outcome, never crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Zero bytes split the input into arguments.
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  auto parsed = orv::parseCommandLine(args);
  if (parsed.exitStatus != -1 && parsed.exitStatus != 0 && parsed.exitStatus != 2) std::abort();
  if (parsed.exitStatus == -1 && parsed.line.positional.size() > args.size()) std::abort();
  return 0;
}
