/*
 * Builds the argument list that starts the browser and launches nothing itself. For an account the
 * list nests three programs: setpriv changes the ids, env sets up a fresh environment, and the
 * browser comes last with its arguments.
 */
#include "desktop/browser_rights.h"

#include <array>
#include <string_view>

namespace orv {

namespace {

// Nothing else of this process's environment reaches the account: its secrets, session bus and
// runtime folder are root's.
bool passedToAccount(std::string_view entry) {
  // The "=" is part of each name, so "PATH=" does not let "PATHEXT=..." through.
  constexpr std::array kNames{"DISPLAY=", "PATH=", "LANG=", "LANGUAGE=", "TZ="};
  for (std::string_view name : kNames)
    if (entry.starts_with(name)) return true;
  return entry.starts_with("LC_") && entry.find('=') != std::string_view::npos;
}

}  // namespace

std::vector<std::string> browserCommandLine(const std::string& browser, std::vector<std::string> arguments,
                                            const BrowserRights& rights, const std::vector<std::string>& environment) {
  std::vector<std::string> command;
  if (const auto& account = rights.account) {
    // The order matters: "--" ends setpriv's options, and "-i" empties the environment before the
    // assignments after it fill it again.
    command = {"setpriv",
               "--reuid=" + std::to_string(account->uid),
               "--regid=" + std::to_string(account->gid),
               "--clear-groups",
               "--",
               "env",
               "-i",
               "HOME=" + account->home};
    // Variables must precede the browser, since env runs the first word that is not an assignment.
    if (!account->xauthority.empty()) command.push_back("XAUTHORITY=" + account->xauthority);
    for (const auto& entry : environment)
      if (passedToAccount(entry)) command.push_back(entry);
  }
  command.push_back(browser);
  for (auto& argument : arguments) command.push_back(std::move(argument));
  if (!rights.sandbox) {
    command.push_back("--no-sandbox");
    command.push_back("--test-type");
  }
  return command;
}

}  // namespace orv
