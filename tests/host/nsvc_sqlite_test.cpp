/*
 * Checks the SQLite layer on real files: opening, preparing, binding, walking rows and the error
 * text each step hands on. The open tests make their own paths, while the SQLiteLayer fixture
 * creates an empty table t through the C API, closes that handle and opens the same file with
 * openWinSQLite. Its tests write with insertRows and read back through the layer or, by path,
 * through fx::rows.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "nsvc/sqlite_db.h"
#include "nsvc_fixture.h"

using namespace orv;
namespace fx = nsvc_fixture;

namespace {

struct SQLiteLayer : testing::Test {
  void SetUp() override {
    path = (dir.path / "t.db").string();
    sqlite3* raw = nullptr;
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use db without
    // checking it first.
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    fx::exec(raw, "CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER, s TEXT)");
    sqlite3_close(raw);
    auto opened = openWinSQLite(path);
    ASSERT_TRUE(opened) << opened.error().message;
    db = std::move(*opened);
  }
  // Declared first and therefore destroyed last: db goes away while the directory of its file
  // still exists.
  fx::TempDir dir;
  std::string path;
  winSQLiteDB db;
};

}  // namespace

TEST(SQLiteOpen, RefusesMissingFilesWithoutCreatingThem) {
  fx::TempDir dir;
  auto missing = dir.path / "none.nsvc";
  auto opened = openWinSQLite(missing.string());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "cannot open NSVC database: unable to open database file");
  EXPECT_FALSE(fx::fs::exists(missing));
}

TEST(SQLiteOpen, NonDatabaseFailsAtTheFirstStatement) {
  fx::TempDir dir;
  auto path = dir.path / "junk.nsvc";
  // The temporary stream ends with this statement, which flushes and closes the file before it is
  // opened below.
  std::ofstream(path) << std::string(4096, 'x');
  auto opened = openWinSQLite(path.string());
  // SQLite looks at the file's content only when a statement needs it, so the open succeeds and a
  // caller meets the error at prepare.
  ASSERT_TRUE(opened) << opened.error().message;
  auto stmt = opened->prepare("SELECT 1 FROM sqlite_master");
  ASSERT_FALSE(stmt);
  EXPECT_EQ(stmt.error().message, "SQLite prepare failed: file is not a database");
  opened->close();
  opened->close();  // closing twice is harmless
  EXPECT_EQ(opened->handle, nullptr);
}

TEST_F(SQLiteLayer, BytesAreStoredAsTextExactly) {
  // The literal is split because C and a are hex digits and would otherwise be read as part of the
  // \x15 escape.
  const std::string utf8 = "\x15" "Caf\xC3\xA9";
  // The length is given because of the inner zero byte, where the string would otherwise end.
  const std::string odd("\x05\xC4\x00\x07z", 5);
  ASSERT_TRUE(db.insertRows("INSERT INTO t(id,n,s) VALUES(?,?,?)",
                            {{1, 10, utf8}, {2, 20, odd}, {3, 30, std::string()}, {4, std::monostate{}, std::monostate{}}}));
  db.close();
  // The cast makes length() count bytes; on TEXT it counts characters and stops at a zero byte.
  // The first text has 1 + 3 + 2 = 6.
  auto stored = fx::rows(path, "SELECT typeof(s), length(CAST(s AS BLOB)), s, n FROM t ORDER BY id");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0], (std::vector<std::string>{"text:text", "int:6", "text:" + utf8, "int:10"}));
  EXPECT_EQ(stored[1], (std::vector<std::string>{"text:text", "int:5", "text:" + odd, "int:20"}));
  EXPECT_EQ(stored[2], (std::vector<std::string>{"text:text", "int:0", "text:", "int:30"}));  // empty TEXT, not NULL
  EXPECT_EQ(stored[3][0], "text:null");
}

TEST_F(SQLiteLayer, ReadsColumnsAsStored) {
  const std::string odd("\x05\xC4\x00\x07z", 5);
  ASSERT_TRUE(db.insertRows("INSERT INTO t(id,n,s) VALUES(?,?,?)", {{1, std::monostate{}, std::monostate{}}, {2, -7, odd}}));
  std::vector<std::pair<std::int64_t, std::string>> seen;
  auto walked = queryNSVCRows(db, "SELECT n, s FROM t ORDER BY id", [&](sqlite3_stmt* stmt) {
    seen.emplace_back(sqlite3_column_int64(stmt, 0), sqliteColumnBytes(stmt, 1));
    return Result<void>{};
  });
  ASSERT_TRUE(walked) << walked.error().message;
  // NULL reads as 0 and as empty text, so these two calls cannot tell it from a stored 0 or "".
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::string>>{{0, ""}, {-7, odd}}));
}

TEST_F(SQLiteLayer, RowFunctionErrorStopsTheWalk) {
  ASSERT_TRUE(db.insertRows("INSERT INTO t(id) VALUES(?)", {{1}, {2}, {3}}));
  int calls = 0;
  auto walked = queryNSVCRows(db, "SELECT id FROM t", [&](sqlite3_stmt*) -> Result<void> {
    if (++calls == 2) return fail("stop here");
    return {};
  });
  ASSERT_FALSE(walked);
  EXPECT_EQ(walked.error().message, "stop here");
  EXPECT_EQ(calls, 2);
}

TEST_F(SQLiteLayer, SingleIntegerQueries) {
  auto none = querySQLiteInt64(db, "SELECT id FROM t");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "SQLite verification query returned no result");
  ASSERT_TRUE(db.insertRows("INSERT INTO t(id,n) VALUES(?,?)", {{1, 30}, {2, 10}, {3, 20}}));
  // Three rows match and the first in query order is taken: 30, which is neither the smallest nor
  // the last.
  auto first = querySQLiteInt64(db, "SELECT n FROM t ORDER BY id");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, 30);
}

TEST_F(SQLiteLayer, FailuresCarrySQLiteMessages) {
  // The second row repeats id 1. The first stays stored and the third is not tried, so a failed
  // batch is not undone.
  auto dup = db.insertRows("INSERT INTO t(id,n) VALUES(?,?)", {{1, 1}, {1, 2}, {3, 3}});
  ASSERT_FALSE(dup);
  EXPECT_EQ(dup.error().message, "SQLite insert failed: UNIQUE constraint failed: t.id");
  EXPECT_EQ(fx::rows(path, "SELECT id FROM t").size(), 1u);  // the batch stopped at the failing row

  struct Case {
    Result<void> outcome;
    std::string message;
  };
  // Blanks hold no statement: SQLite reports success but gives no handle. The layer makes that a
  // failure, with SQLite's text for success as the message.
  auto prepared = db.prepare("   ");
  // The second case has no rows and still fails, since the statement is prepared first. The last
  // gives two values for one placeholder; the second index is out of range, SQLite's code 25.
  const Case cases[] = {
      {db.exec("DELETE FROM missing"), "SQLite command failed: no such table: missing"},
      {db.insertRows("INSERT INTO missing VALUES(?)", {}), "SQLite prepare failed: no such table: missing"},
      {prepared ? Result<void>{} : std::unexpected(prepared.error()), "SQLite prepare failed: not an error"},
      {db.insertRows("INSERT INTO t(id) VALUES(?)", {{1, 2}}), "SQLite bind failed with code 25"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.outcome) << c.message;
    EXPECT_EQ(c.outcome.error().message, c.message);
  }
}
