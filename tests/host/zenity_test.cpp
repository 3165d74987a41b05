/*
 * Checks the arguments built for zenity's file dialog and the extension added to a chosen path,
 * without starting zenity. A request to open is copied and changed into one to save, so the two
 * argument lists differ only by what the mode and the changed fields bring.
 */
#include "dialogs/zenity.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orv;

namespace {
// Matches whole arguments at any position, so order has to be checked separately.
bool has(const std::vector<std::string>& argv, const std::string& arg) {
  return std::ranges::find(argv, arg) != argv.end();
}
}  // namespace

TEST(ZenityDialog, CommandLineForOpenAndSave) {
  FileDialogRequest open;
  open.title = "Open Velmora Channel List";
  // Each letter of a pattern becomes a pair such as [xX], so that LIST.XML is shown too; "*.*"
  // becomes "*" to include names without a dot.
  open.filters = {{"Supported channel lists (*.xml;*.bin)", "*.xml;*.bin"}, {"All files (*.*)", "*.*"}};
  open.initialFolder = "/home/u/lists";
  auto argv = zenityFileSelection(open, DialogMode::open);
  EXPECT_EQ(argv.front(), "zenity");
  EXPECT_TRUE(has(argv, "--file-selection"));
  EXPECT_TRUE(has(argv, "--title=Open Velmora Channel List"));
  EXPECT_TRUE(has(argv, "--filename=/home/u/lists/"));
  EXPECT_TRUE(has(argv, "--file-filter=Supported channel lists (*.xml;*.bin) | *.[xX][mM][lL] *.[bB][iI][nN]"));
  EXPECT_TRUE(has(argv, "--file-filter=All files (*.*) | *"));
  // The first filter is the one selected, so the order matters.
  EXPECT_LT(std::ranges::find_if(argv, [](auto& a) { return a.starts_with("--file-filter=Supported"); }),
            std::ranges::find_if(argv, [](auto& a) { return a.starts_with("--file-filter=All"); }));
  EXPECT_FALSE(has(argv, "--save"));
  EXPECT_TRUE(std::ranges::none_of(argv, [](auto& a) { return a.starts_with("--attach"); }));

  FileDialogRequest save = open;
  save.initialFolder = "/";
  save.proposedName = "my list.chl";
  save.owner = 0x2a00005;
  argv = zenityFileSelection(save, DialogMode::save);
  EXPECT_TRUE(has(argv, "--save"));
  EXPECT_TRUE(has(argv, "--confirm-overwrite"));
  EXPECT_TRUE(has(argv, "--filename=/my list.chl"));
  // The owner is written in decimal: 0x2a00005 is 44040197.
  EXPECT_TRUE(has(argv, "--attach=44040197"));

  // Without a folder the name stands alone, with no slash before it.
  save.initialFolder.clear();
  argv = zenityFileSelection(save, DialogMode::save);
  EXPECT_TRUE(has(argv, "--filename=my list.chl"));
}

TEST(ZenityDialog, DefaultExtensionOnlyForNamesWithoutOne) {
  struct Case {
    std::string chosen, extension, expected;
  } cases[] = {
      {"/out/favorites", "xml", "/out/favorites.xml"},
      {"/out/list.XML", "xml", "/out/list.XML"},
      {"/out/list.txt", "xml", "/out/list.txt"},
      {"/out.d/export", "chl", "/out.d/export.chl"},  // a dot in the folder is not an extension
      {"/out/export", "", "/out/export"},
  };
  for (const auto& c : cases) EXPECT_EQ(withDefaultExtension(c.chosen, c.extension), c.expected) << c.chosen;
}
