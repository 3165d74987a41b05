#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/process.h"

using namespace std::chrono_literals;

namespace {

// Processes of the group that are still running (zombies waiting for their reaper are not).
int liveMembers(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0, pgrp = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld", &state, &parent, &pgrp) == 3 && pgrp == group &&
        state != 'Z')
      ++live;
  }
  return live;
}

// Killed members may take a moment to die; what matters is that none lives on.
int membersLeftAfterAWhile(pid_t group) {
  for (int i = 0; i < 250 && liveMembers(group) > 0; ++i) std::this_thread::sleep_for(20ms);
  return liveMembers(group);
}

}  // namespace

TEST(ProcessGroup, EndingTheGroupEndsEveryMemberAndReapsTheLeader) {
  const char* scripts[] = {
      "sleep 30 & sleep 30",
      "trap '' TERM; sleep 30 & sleep 30",  // deaf to TERM: needs the KILL
  };
  for (const char* script : scripts) {
    auto pid = orv::spawnProgram({"sh", "-c", script}, true);
    ASSERT_TRUE(pid.has_value()) << pid.error().message;
    ASSERT_EQ(::getpgid(*pid), *pid) << script;
    while (liveMembers(*pid) < 2) std::this_thread::sleep_for(10ms);

    orv::endProcessGroup(*pid, 300ms);
    EXPECT_EQ(membersLeftAfterAWhile(*pid), 0) << script;
    EXPECT_EQ(::waitpid(*pid, nullptr, WNOHANG), -1) << script;
    EXPECT_EQ(errno, ECHILD) << script;
  }
}

TEST(ProcessGroup, AProgramThatCannotStartIsAnError) {
  auto pid = orv::spawnProgram({"orv-no-such-program"}, false);
  ASSERT_FALSE(pid.has_value());
  EXPECT_NE(pid.error().message.find("orv-no-such-program"), std::string::npos);
}
