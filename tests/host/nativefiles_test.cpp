/*
 * Compares the values returned by openDialogFor and saveDialogFor with fixed expectations. The
 * tests look at the returned title, filters, proposed name and default extension. Lists of inputs
 * drive the two larger tests, whose title checks print the input on failure, as the loop alone
 * would not show which one failed.
 */
#include "nativefiles.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(NativeFiles, OpenDialogKind) {
  // Surrounding spaces and letter case do not matter: " Favorites " and "FAV" both select the
  // favorites dialog.
  for (const char* fav : {"fav", "favorite", " Favorites ", "FAV"}) {
    auto dialog = openDialogFor(fav);
    EXPECT_EQ(dialog.title, "Open Velmora Favorites") << fav;
    // A wrong count ends the test here, because the next line indexes into the list.
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].label, "Velmora Favorites XML (*.xml)");
  }
  // These fall back to the channel list, among them the empty string and the spelling with "ou".
  for (const char* other : {"", "channel", "auto", "favourites"}) {
    auto dialog = openDialogFor(other);
    EXPECT_EQ(dialog.title, "Open Velmora Channel List") << other;
    ASSERT_EQ(dialog.filters.size(), 5u);
    EXPECT_EQ(dialog.filters[0].pattern, "*.xml;*.bin;*.chl;*.nsvc");
    EXPECT_EQ(dialog.filters[4].pattern, "*.*");
  }
}

TEST(NativeFiles, SaveDialogFromProposedName) {
  // The name goes in and the other three come back: "list.txt" becomes "list.txt.xml", while
  // "LIST.BIN" keeps its capitals but yields the extension "bin".
  struct Case {
    std::string name, proposed, title, extension;
  } cases[] = {
      {"C:\\x\\my list.chl", "my list.chl", "Save Velmora CHL/BIN Channel List", "chl"},
      {"/tmp/out/LIST.BIN", "LIST.BIN", "Save Velmora CHL/BIN Channel List", "bin"},
      {"", "velmora_channel_list.xml", "Save Velmora XML", "xml"},
      {"  .  ", "velmora_channel_list.xml", "Save Velmora XML", "xml"},
      {"favorites", "favorites.xml", "Save Velmora XML", "xml"},
      {"list.XML", "list.XML", "Save Velmora XML", "xml"},
      {"list.txt", "list.txt.xml", "Save Velmora XML", "xml"},
      {" feed.csv ", "feed.csv", "Save CSV File", "csv"},
      {"dir/feed.json", "feed.json", "Save JSON File", "json"},
      {"box.nsvc", "box.nsvc", "Save NSVC Channel List", "nsvc"},
      {"VELMORA_PICONS_20250131-094500.zip", "VELMORA_PICONS_20250131-094500.zip", "Save Picon ZIP Archive", "zip"},
      {"logos.ZIP", "logos.ZIP", "Save Picon ZIP Archive", "zip"},
      // A program argument ends at a zero byte: the dialog would show only the part before it.
      {std::string("list.bin\0.txt", 13), "list.bin", "Save Velmora CHL/BIN Channel List", "bin"},
      {std::string("\0list.csv", 9), "velmora_channel_list.xml", "Save Velmora XML", "xml"},
  };
  for (const auto& c : cases) {
    auto dialog = saveDialogFor(c.name);
    EXPECT_EQ(dialog.proposedName, c.proposed) << c.name;
    EXPECT_EQ(dialog.title, c.title) << c.name;
    EXPECT_EQ(dialog.defaultExtension, c.extension) << c.name;
    ASSERT_EQ(dialog.filters.size(), 2u) << c.name;
    EXPECT_EQ(dialog.filters[1].pattern, "*.*") << c.name;
  }
}

TEST(NativeFiles, SaveDialogOffersZipFilterForPiconArchives) {
  auto dialog = saveDialogFor("picons.zip");
  // The table above checks only the second filter, so the first one is checked here.
  EXPECT_EQ(dialog.filters[0].label, "ZIP archives (*.zip)");
  EXPECT_EQ(dialog.filters[0].pattern, "*.zip");
}
