/*
 * Builds the edited database from a copy of the kept original. The schema is checked and all new
 * rows are computed in memory before the transaction starts, which then replaces the table
 * contents. After the commit the same connection reads the result back to check its integrity, row
 * counts and links. Each step returns a Result, and the first failure ends the work.
 */
#include "nsvc/nsvc_file.h"

#include <strings.h>

#include "common/constants.h"
#include "common/files.h"
#include "common/trim.h"
#include "nsvc/dvb_text.h"
#include "nsvc/edited_rows.h"
#include "nsvc/private_file.h"

namespace orv {

namespace {

// Turns typed rows into value lists in the order of `table.columns`. insertTable passes the same
// table to insertStatement, so placeholders and values come from one description.
template <class Row>
std::vector<SQLiteRow> bindRows(const NSVCTable<Row>& table, const std::vector<Row>& rows) {
  std::vector<SQLiteRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    SQLiteRow& values = out.emplace_back();
    values.reserve(table.columns.size());
    for (const auto& col : table.columns) {
      if (auto number = std::get_if<std::int64_t Row::*>(&col.field)) {
        values.emplace_back(row.*(*number));
      } else {
        // The raw bytes are bound and not the display text, since decoded text need not turn back
        // into the same bytes.
        values.emplace_back((row.*std::get<NSVCText Row::*>(col.field)).raw);
      }
    }
  }
  return out;
}

template <class Row>
Result<void> insertTable(winSQLiteDB& db, const NSVCTable<Row>& table, const std::vector<Row>& rows) {
  return db.insertRows(insertStatement(table), bindRows(table, rows));
}

// Runs inside the caller's transaction. Services refer to transponders and these to satellites, so
// rows are deleted from the referring side first and inserted on the referred side first.
Result<void> writeRows(winSQLiteDB& db, const NSVCEditedRows& rows) {
  for (const char* sql : {"DELETE FROM _svcInfo", "DELETE FROM _tpInfo", "DELETE FROM _satInfo", "DELETE FROM _favName"})
    if (auto done = db.exec(sql); !done) return done;
  Result<void> step{};
  // This table was not cleared above, so the new rows join those already there, ahead of the
  // satellites.
  if (!rows.newLnbs.empty()) step = insertTable(db, lnbTable(), rows.newLnbs);
  if (step) step = insertTable(db, satTable(), rows.satellites);
  if (step) step = insertTable(db, tpTable(), rows.transponders);
  if (step) step = insertTable(db, favTable(), rows.favorites);
  if (step) step = insertTable(db, svcTable(), rows.services);
  // SQLite keeps the highest id given out by AUTOINCREMENT here and does not lower it when rows
  // are deleted. Deleting and inserting leaves one entry whether or not there was one before. With
  // a seq of 500 and no larger id in the table, the next automatic id is 501.
  if (step) step = db.exec("DELETE FROM sqlite_sequence WHERE name='_svcInfo'");
  if (step)
    step = db.insertRows("INSERT INTO sqlite_sequence(name,seq) VALUES('_svcInfo',?)", {{rows.largestServiceId}});
  return step;
}

// A sound database gives the single row "ok", otherwise the rows describe the problems. Only the
// last row is kept, and it goes into the message.
Result<void> verifyIntegrity(winSQLiteDB& db) {
  std::string last;
  auto walked = queryNSVCRows(db, "PRAGMA integrity_check", [&](sqlite3_stmt* stmt) {
    last = sqliteColumnBytes(stmt, 0);
    return Result<void>{};
  });
  if (!walked) return walked;
  std::string text(trimSpace(decodeNSVCText(last)));
  if (strcasecmp(text.c_str(), "ok") != 0) return fail("NSVC integrity check failed: " + text);
  return {};
}

// The counts are compared with the request and not with the built rows, so a row lost while
// building shows up too: 40 satellites requested and 39 stored is a failure.
Result<void> verifyCounts(winSQLiteDB& db, const NSVCSaveRequest& req) {
  struct Count {
    const char* table;
    const char* sql;
    std::size_t expected;
  };
  const Count counts[] = {
      {"_satInfo", "SELECT COUNT(*) FROM _satInfo", req.satellites.size()},
      {"_tpInfo", "SELECT COUNT(*) FROM _tpInfo", req.transponders.size()},
      {"_svcInfo", "SELECT COUNT(*) FROM _svcInfo", req.services.size()},
      {"_favName", "SELECT COUNT(*) FROM _favName", req.favorites.size()},
  };
  for (const auto& c : counts) {
    auto n = querySQLiteInt64(db, c.sql);
    if (!n) return std::unexpected(wrapError("NSVC verification could not count " + std::string(c.table), n.error()));
    if (*n != static_cast<std::int64_t>(c.expected))
      return fail("NSVC verification failed for " + std::string(c.table) + ": expected " + std::to_string(c.expected) +
                  " rows, wrote " + std::to_string(*n));
  }
  return {};
}

// The left join keeps a row whose target is missing and gives it a NULL id, so each query counts
// the dangling links and 0 is the only good result. A NULL link counts as broken too.
Result<void> verifyLinks(winSQLiteDB& db) {
  struct Link {
    const char* name;
    const char* sql;
  };
  const Link links[] = {
      {"transponder-to-satellite links",
       "SELECT COUNT(*) FROM _tpInfo t LEFT JOIN _satInfo s ON s.id=t.tp_sat_index WHERE s.id IS NULL"},
      {"service-to-transponder links",
       "SELECT COUNT(*) FROM _svcInfo v LEFT JOIN _tpInfo t ON t.id=v.svc_tp_index WHERE t.id IS NULL"},
  };
  for (const auto& link : links) {
    auto n = querySQLiteInt64(db, link.sql);
    if (!n) return std::unexpected(wrapError("NSVC verification failed for " + std::string(link.name), n.error()));
    if (*n != 0) return fail("NSVC verification found " + std::to_string(*n) + " broken " + link.name);
  }
  return {};
}

}  // namespace

Result<void> buildNSVCFile(const NSVCSession* session, const std::string& outputPath, const NSVCSaveRequest& request,
                           std::chrono::milliseconds timeLimit) {
  if (!session) return fail("NSVC session is missing");
  auto original = readWholeFile(session->path, kNSVCFileLimit);
  if (!original) return std::unexpected(wrapError("cannot read original NSVC file", original.error()));
  if (auto copied = writePrivateFile(outputPath, *original); !copied)
    return std::unexpected(wrapError("cannot prepare NSVC export", copied.error()));

  auto db = openWinSQLite(outputPath, timeLimit);
  if (!db) return std::unexpected(db.error());
  if (auto schema = validateNSVCSchema(*db); !schema) return schema;
  auto rows = buildEditedNSVCRows(session->snapshot, request);
  if (!rows) return std::unexpected(rows.error());

  // IMMEDIATE takes the write lock now and not at the first change, so a lock that cannot be had
  // fails before any row is touched.
  if (auto begun = db->exec("BEGIN IMMEDIATE"); !begun) return begun;
  auto written = writeRows(*db, *rows);
  if (written) written = db->exec("COMMIT");
  // A failed COMMIT can leave the transaction open, so this covers it as well as a failed write.
  // The result of the rollback is dropped to keep the first error.
  if (!written) {
    (void)db->exec("ROLLBACK");
    return written;
  }

  // These checks run on committed data, so a failure here cannot be rolled back and leaves a
  // complete but rejected file.
  if (auto checked = verifyIntegrity(*db); !checked) return checked;
  if (auto checked = verifyCounts(*db, request); !checked) return checked;
  return verifyLinks(*db);
}

}  // namespace orv
