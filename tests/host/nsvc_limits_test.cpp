// Crafted NSVC databases: what a file holds never runs as code of ours, grows past the bounds of
// the SQLite layer, or keeps an open or a save going without end.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "child_run.h"
#include "nsvc/nsvc_file.h"
#include "nsvc/save_request.h"
#include "nsvc_fixture.h"
#include "nsvc_save_fixture.h"

using namespace orv;
namespace fx = nsvc_fixture;
using namespace std::chrono_literals;

namespace {

// _favName whose names the database computes: `rows` names, each made by `expression` from n.
// The column is added after the rows, so that making the file computes nothing.
std::string computedFavorites(int rows, long long n, const std::string& expression) {
  return "DROP TABLE _favName; CREATE TABLE _favName(id INTEGER PRIMARY KEY, n INTEGER); "
         "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i<" + std::to_string(rows - 1) +
         ") INSERT INTO _favName(id,n) SELECT i, " + std::to_string(n) + " FROM c; "
         "ALTER TABLE _favName ADD COLUMN fav_name TEXT AS (" + expression + ");";
}

std::string openedMessage(const fx::fs::path& path, std::chrono::milliseconds timeLimit = kNSVCTimeLimit) {
  auto snap = readNSVCSnapshot(path.string(), timeLimit);
  return snap ? "opened" : snap.error().message;
}

}  // namespace

// 28 KB of file made 3.2 GB of texts before values were bounded; a budget bounds their sum.
TEST(NSVCLimits, ComputedTextsStopAtTheBoundsWithLittleMemory) {
  struct Case {
    int rows;
    long long size;
    std::string expression, message;
    long peakLimitKilobytes;
  } cases[] = {
      // SQLite's printf gives NULL for a text beyond the bound: the names are empty.
      {4, 200'000'000, "printf('%.*c', n, 'x')", "opened", 100'000},
      {16, 200'000'000, "CAST(zeroblob(n) AS TEXT)",
       "SQLite query failed: a value is larger than the 4 MB that an NSVC value may hold", 100'000},
      {60, 3'000'000, "printf('%.*c', n, 'x')", "the texts of this NSVC file exceed 128 MB", 300'000},
  };
  for (const auto& c : cases) {
    fx::TempDir dir;
    auto path = dir.path / "crafted.nsvc";
    fx::writeDatabase(path, {.extraSQL = computedFavorites(c.rows, c.size, c.expression)});
    ASSERT_LT(fx::fs::file_size(path), 100'000u);
    auto run = runInChild([&] { return openedMessage(path); }, 120s);
    ASSERT_TRUE(run.finished) << c.expression;
    EXPECT_EQ(run.message, c.message) << c.expression;
    EXPECT_LT(run.peakKilobytes, c.peakLimitKilobytes) << c.expression;
  }
}

TEST(NSVCLimits, AnOpenThatRunsTooLongIsInterrupted) {
  fx::TempDir dir;
  auto path = dir.path / "slow.nsvc";
  // Each name costs a few milliseconds to compute: minutes for all of them.
  fx::writeDatabase(path, {.extraSQL = computedFavorites(100'000, 1'000'000,
                                                           "substr(replace(printf('%.*c', n, 'x'), 'x', 'yy'), 1, 3)")});
  auto run = runInChild([&] { return openedMessage(path, 1s); }, 60s);
  ASSERT_TRUE(run.finished) << "not interrupted";
  EXPECT_EQ(run.message, "SQLite query failed: stopped after 1 second: the NSVC file takes too long to process");
}

struct NSVCCraftedSave : NSVCOpenedForSave {};

// A trigger that never ends once hung the save; the file's triggers and views now do not run
// during it and stay in the written file as they were.
TEST_F(NSVCCraftedSave, TriggersAndViewsOfTheFileDoNotRunAndStay) {
  const std::string endless =
      "CREATE TRIGGER endless AFTER DELETE ON _favName BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
      "(SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c); END;";
  const std::string more =
      "CREATE TRIGGER more AFTER INSERT ON _favName BEGIN INSERT INTO receiver_settings VALUES('x'||NEW.id, 1); END;";
  const std::string view = "CREATE VIEW everything AS SELECT * FROM _svcInfo;";
  open({.extraSQL = endless + more + view});
  auto run = runInChild([&] {
    auto built = buildNSVCFile(&session, output.string(), request, 20s);
    return built ? std::string("saved") : built.error().message;
  }, 60s);
  ASSERT_TRUE(run.finished) << "the save hung";
  ASSERT_EQ(run.message, "saved");
  const std::string schema = "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger','view') ORDER BY name";
  EXPECT_EQ(fx::rows(output, schema), fx::rows(original, schema));
  EXPECT_EQ(fx::rows(output, schema).size(), 3u);
  EXPECT_EQ(fx::rows(output, "SELECT COUNT(*) FROM receiver_settings"), fx::rows(original, "SELECT COUNT(*) FROM receiver_settings"));
}

TEST_F(NSVCCraftedSave, ANewIdBeyondTheLargestPossibleIsRefused) {
  constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::function<void()> craft;
    std::string message;
  } cases[] = {
      {[&] {
         session.snapshot.services.back().id = kLargest;
         request.services.push_back(request.services.front());
         request.services.back().originalId = 0;
       },
       "NSVC cannot give a new row of _svcInfo an id: its largest id is already 9223372036854775807, the largest possible"},
      {[&] {
         session.snapshot.transponders.back().id = kLargest;
         request.transponders.push_back(request.transponders.front());
         request.transponders.back().clientKey = "tp-new";
         request.transponders.back().originalId = -1;
       },
       "NSVC cannot give a new row of _tpInfo an id: its largest id is already 9223372036854775807, the largest possible"},
      {[&] {
         session.snapshot.lnbs.back().id = kLargest;
         request.satellites.front().lnb1 = 9999;  // settings no LNB row has
       },
       "NSVC cannot give a new row of _lnbInfo an id: its largest id is already 9223372036854775807, the largest possible"},
  };
  for (const auto& c : cases) {
    open({});
    c.craft();
    auto built = buildNSVCFile(&session, output.string(), request);
    ASSERT_FALSE(built) << c.message;
    EXPECT_EQ(built.error().message, c.message);
    fx::fs::remove(output);
  }
}
