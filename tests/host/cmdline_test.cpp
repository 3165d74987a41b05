/*
 * Checks how parseCommandLine turns argument lists into switches, positional arguments and an exit
 * status. A status of -1 means the program goes on with the parsed line; 0 for help and 2 for an
 * error mean it should end, with the message holding the usage. The parser is called directly, so
 * nothing is started or ended.
 */
#include "cmdline.h"

#include <gtest/gtest.h>

using orv::parseCommandLine;

TEST(CommandLine, SwitchFormsAndPositionals) {
  struct Case {
    std::vector<std::string> args;
    bool noWindow;
    std::vector<std::string> positional;
  };
  // The first word that is no switch ends the switches. A lone "-" and an empty word count as such
  // and are kept, while "--" ends them too but is dropped.
  const Case cases[] = {
      {{}, false, {}},
      {{"-no-window"}, true, {}},
      {{"--no-window"}, true, {}},
      {{"-no-window=true"}, true, {}},
      {{"-no-window=false"}, false, {}},
      {{"--no-window=0"}, false, {}},
      {{"-no-window", "list.xml"}, true, {"list.xml"}},
      // A switch after the file is just another positional argument.
      {{"list.xml", "-no-window"}, false, {"list.xml", "-no-window"}},
      {{"--", "-no-window"}, false, {"-no-window"}},
      {{"-", "x"}, false, {"-", "x"}},
      {{"", "-no-window"}, false, {"", "-no-window"}},
  };
  for (const auto& c : cases) {
    auto parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.exitStatus, -1) << testing::PrintToString(c.args);
    EXPECT_EQ(parsed.line.noWindow, c.noWindow) << testing::PrintToString(c.args);
    EXPECT_EQ(parsed.line.positional, c.positional) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, HelpAndErrorsEndTheProcessWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"-h"}, 0, "Usage of orvanta:"},
      {{"--help"}, 0, "Usage of orvanta:"},
      {{"-no-window", "-help", "x"}, 0, "Usage of orvanta:"},
      {{"-verbose"}, 2, "flag provided but not defined: -verbose"},
      {{"-no-window=maybe"}, 2, "invalid boolean value \"maybe\" for -no-window: parse error"},
      {{"---no-window"}, 2, "bad flag syntax: ---no-window"},
      {{"-=x"}, 2, "bad flag syntax: -=x"},
  };
  for (const auto& c : cases) {
    auto parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.exitStatus, c.status) << testing::PrintToString(c.args);
    // An error puts its own line before the usage, so the first line is compared alone and the
    // usage text is searched for separately.
    EXPECT_EQ(parsed.message.substr(0, parsed.message.find('\n')), c.firstLine);
    EXPECT_NE(parsed.message.find("start the local application service without a desktop window"), std::string::npos);
  }
}
