#pragma once
// Reading an NSVC database: the schema check and the snapshot of its five tables.
#include <chrono>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/error.h"
#include "nsvc/sqlite_db.h"
#include "nsvc/tables.h"

namespace orv {

struct NSVCSnapshot {
  std::vector<SatRow> satellites;
  std::vector<TpRow> transponders;
  std::vector<SvcRow> services;
  std::vector<FavRow> favorites;
  std::vector<LnbRow> lnbs;
};

// Fails naming every required table that is missing; columns are checked by the queries.
Result<void> validateNSVCSchema(winSQLiteDB& db);

// The column's stored bytes and their display text.
NSVCText nsvcTextFromStmt(sqlite3_stmt* stmt, int column);

// Opens the file, checks the schema and reads the five tables, within the time limit and with at
// most kNSVCSnapshotTextLimit bytes of texts (stored and shown).
Result<NSVCSnapshot> readNSVCSnapshot(const std::string& path, std::chrono::milliseconds timeLimit = kNSVCTimeLimit);

// The snapshot as compact JSON text: members in column order, a table without rows as null.
void appendNSVCSnapshotJson(std::string& out, const NSVCSnapshot& snapshot);

}  // namespace orv
