/*
 * Turns the program's arguments into a switch setting and a positional list, or into an exit
 * status with a text to print. Switches are read from the left, and the first help request or
 * mistake ends the parse at once.
 */
#include "cmdline.h"

#include <optional>
#include <string_view>

namespace orv {

namespace {

std::optional<bool> parseBool(std::string_view v) {
  for (auto t : {"1", "t", "T", "true", "TRUE", "True"})
    if (v == t) return true;
  for (auto f : {"0", "f", "F", "false", "FALSE", "False"})
    if (v == f) return false;
  return std::nullopt;
}

CommandLineParse wrong(std::string message) {
  return {{}, 2, message + "\n" + usageText()};
}

}  // namespace

std::string usageText() {
  return "Usage of orvanta:\n"
         "  -no-window\n"
         "    \tstart the local application service without a desktop window\n";
}

CommandLineParse parseCommandLine(const std::vector<std::string>& args) {
  CommandLineParse result;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // An empty argument or a lone "-" counts as positional; the length test also guarantees that
    // name[0] exists.
    if (arg.size() < 2 || arg[0] != '-') break;
    std::string_view name = arg.substr(1);
    if (name[0] == '-') {
      name.remove_prefix(1);
      if (name.empty()) {  // "--" ends the switches
        ++i;
        break;
      }
    }
    if (name[0] == '-' || name[0] == '=') return wrong("bad flag syntax: " + std::string(arg));

    std::optional<std::string_view> value;
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "h" || name == "help") return {{}, 0, usageText()};
    if (name != "no-window") return wrong("flag provided but not defined: -" + std::string(name));
    // A value has to be joined with "=": "-no-window false" turns the switch on and leaves "false"
    // as the first positional argument.
    if (!value) {
      result.line.noWindow = true;
      continue;
    }
    auto b = parseBool(*value);
    if (!b) return wrong("invalid boolean value \"" + std::string(*value) + "\" for -no-window: parse error");
    // The last occurrence wins, so "-no-window -no-window=0" ends as false.
    result.line.noWindow = *b;
  }
  // i already stands past a "--": for "-no-window -- -x" it is 2, which leaves "-x" as positional.
  result.line.positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return result;
}

}  // namespace orv
