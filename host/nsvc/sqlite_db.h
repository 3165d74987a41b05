#pragma once
// A thin layer over the SQLite C interface: one connection type, statements that are always
// finalized, values bound with their exact bytes, and SQLite failures turned into messages.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/constants.h"
#include "common/error.h"

namespace orv {

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
// Finalized when it goes out of scope, on every way out.
using SQLiteStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null, a 64-bit integer, or a byte string that is bound as TEXT with its exact bytes.
using SQLiteValue = std::variant<std::monostate, std::int64_t, std::string>;
using SQLiteRow = std::vector<SQLiteValue>;

// When a connection's work must be done; checked while statements run.
struct SQLiteDeadline {
  std::chrono::steady_clock::time_point at;
  std::chrono::milliseconds limit;
  bool passed = false;
};

// One connection, owned by the function that opened it and closed when it goes out of scope.
class winSQLiteDB {
 public:
  winSQLiteDB() = default;
  explicit winSQLiteDB(sqlite3* opened) : handle(opened) {}
  winSQLiteDB(winSQLiteDB&& other) noexcept : handle(other.handle), deadline(std::move(other.deadline)) {
    other.handle = nullptr;
  }
  winSQLiteDB& operator=(winSQLiteDB&& other) noexcept;
  winSQLiteDB(const winSQLiteDB&) = delete;
  winSQLiteDB& operator=(const winSQLiteDB&) = delete;
  ~winSQLiteDB() { close(); }

  // Safe to call twice and on a connection that was never opened.
  void close();
  // Statements whose rows do not matter (transaction control, DELETE).
  Result<void> exec(const std::string& sql);
  Result<SQLiteStatement> prepare(const std::string& sql);
  // Runs one INSERT … VALUES(?,…) once per row, reusing the prepared statement.
  Result<void> insertRows(const std::string& sql, const std::vector<SQLiteRow>& rows);
  // The last failure in words: SQLite's message, or what a limit of ours stopped.
  std::string errorMessage() const;

  sqlite3* handle = nullptr;
  std::unique_ptr<SQLiteDeadline> deadline;  // its address is SQLite's, so it never moves
};

// Opens an existing database for reading and writing; never creates a file. Nothing the file
// holds runs as code of ours: its triggers and views are off, its schema is not trusted, no
// value may exceed kNSVCValueLimit, and all statements on the connection together stop after
// `timeLimit`.
Result<winSQLiteDB> openWinSQLite(const std::string& path, std::chrono::milliseconds timeLimit = kNSVCTimeLimit);

// The connection's last message, copied with a 1 MiB bound.
std::string sqliteErrorMessage(sqlite3* handle);

// The column's bytes exactly as stored; NULL and empty read the same.
std::string sqliteColumnBytes(sqlite3_stmt* stmt, int column);

using SQLiteRowFunction = std::function<Result<void>(sqlite3_stmt*)>;

// Calls `onRow` for every result row; its first error stops the walk.
Result<void> queryNSVCRows(winSQLiteDB& db, const std::string& sql, const SQLiteRowFunction& onRow);

// The first column of the first row.
Result<std::int64_t> querySQLiteInt64(winSQLiteDB& db, const std::string& sql);

// Binds to the 1-based placeholder `index`.
Result<void> bindSQLiteValue(sqlite3_stmt* stmt, int index, const SQLiteValue& value);

}  // namespace orv
