/*
 * Opens an SQLite database under limits and a deadline, runs statements on it and turns failures
 * into readable messages. openWinSQLite loads the library, opens the handle and sets the limits
 * before any SQL runs; after that queryNSVCRows reads rows and insertRows writes them, both
 * through prepare, while exec runs SQL directly. The deadline object is shared with SQLite's
 * progress callback, which marks it passed, and errorMessage reads that mark to explain a stopped
 * statement.
 */
#include "nsvc/sqlite_db.h"

#include <cstring>
#include <optional>

#include "nsvc/sqlite_library.h"

namespace orv {

namespace {

constexpr std::size_t kMessageLimit = 1048576;

std::string boundedCopy(const char* text) {
  if (!text) return {};
  const void* end = std::memchr(text, 0, kMessageLimit);
  std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : kMessageLimit;
  return std::string(text, n);
}

// Called by SQLite every kProgressSteps virtual machine steps; non-zero interrupts the statement.
int checkDeadline(void* data) {
  auto* deadline = static_cast<SQLiteDeadline*>(data);
  // Once set, the mark stays, so later statements on this connection are also stopped at their
  // next check. Reaching the exact deadline counts as passed.
  if (std::chrono::steady_clock::now() >= deadline->at) deadline->passed = true;
  return deadline->passed ? 1 : 0;
}

constexpr int kProgressSteps = 1000;

// Whole seconds are worded as seconds and anything else stays in milliseconds: 1000 gives "1
// second", 30000 "30 seconds", 1500 "1500 ms".
std::string durationText(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 != 0) return std::to_string(limit.count()) + " ms";
  auto seconds = limit.count() / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Limits on what a crafted file can make SQLite do on our connection.
void guardConnection(sqlite3* handle, SQLiteDeadline* deadline) {
  for (int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_TRUSTED_SCHEMA,
                     SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION})
    sqlite3_db_config(handle, option, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A string, blob or row over this length fails with SQLITE_TOOBIG, which errorMessage puts into
  // words.
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, static_cast<int>(kNSVCValueLimit));
  sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, static_cast<int>(kNSVCValueLimit));
  sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
  // SQLite keeps this raw pointer, so the deadline must outlive the open handle.
  sqlite3_progress_handler(handle, kProgressSteps, checkDeadline, deadline);
}

}  // namespace

winSQLiteDB& winSQLiteDB::operator=(winSQLiteDB&& other) noexcept {
  if (this != &other) {
    // The old handle is closed while its deadline still exists; replacing the deadline first would
    // leave SQLite holding a freed pointer.
    close();
    handle = other.handle;
    deadline = std::move(other.deadline);
    other.handle = nullptr;
  }
  return *this;
}

std::string winSQLiteDB::errorMessage() const {
  if (deadline && deadline->passed)
    return "stopped after " + durationText(deadline->limit) + ": the NSVC file takes too long to process";
  if (handle && sqlite3_errcode(handle) == SQLITE_TOOBIG)
    return "a value is larger than the " + std::to_string(kNSVCValueLimit >> 20) + " MB that an NSVC value may hold";
  return sqliteErrorMessage(handle);
}

void winSQLiteDB::close() {
  // sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalized, so a SQLiteStatement
  // must be destroyed before its connection.
  if (handle) sqlite3_close(handle);
  handle = nullptr;
}

Result<winSQLiteDB> openWinSQLite(const std::string& path, std::chrono::milliseconds timeLimit) {
  if (auto loaded = loadSQLite(); !loaded) return std::unexpected(loaded.error());
  sqlite3* handle = nullptr;
  // A connection never leaves the function that opened it, so SQLite need not lock it on every call.
  int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK && handle) {
    winSQLiteDB db(handle);
    // The clock starts here and is not restarted per statement: with a limit of 30000 ms, a 20
    // second query leaves 10 for the rest.
    db.deadline = std::make_unique<SQLiteDeadline>(std::chrono::steady_clock::now() + timeLimit, timeLimit);
    guardConnection(handle, db.deadline.get());
    return db;
  }
  // SQLite usually hands back a handle even when opening fails. The message is copied before the
  // close, which frees it.
  if (handle) {
    std::string message = sqliteErrorMessage(handle);
    sqlite3_close(handle);
    return fail("cannot open NSVC database: " + message);
  }
  return fail("cannot open NSVC database (SQLite code " + std::to_string(rc) + ")");
}

std::string sqliteErrorMessage(sqlite3* handle) {
  const char* message = sqlite3_errmsg(handle);
  if (!message) return "unknown SQLite error";
  return boundedCopy(message);
}

Result<void> winSQLiteDB::exec(const std::string& sql) {
  char* raw = nullptr;
  int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &raw);
  if (rc == SQLITE_OK) return {};
  sqlite3_free(raw);  // the connection's own message says the same, and knows our limits
  return fail("SQLite command failed: " + errorMessage());
}

Result<SQLiteStatement> winSQLiteDB::prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
  // Owned before the check, so the failure return needs no cleanup. SQL with nothing but blanks
  // gives SQLITE_OK and a null statement, hence both tests.
  SQLiteStatement owned(stmt);
  if (rc != SQLITE_OK || !owned) return fail("SQLite prepare failed: " + errorMessage());
  return owned;
}

std::string sqliteColumnBytes(sqlite3_stmt* stmt, int column) {
  int n = sqlite3_column_bytes(stmt, column);
  if (n <= 0) return {};
  const void* data = sqlite3_column_blob(stmt, column);
  if (!data) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(n));
}

Result<void> queryNSVCRows(winSQLiteDB& db, const std::string& sql, const SQLiteRowFunction& onRow) {
  auto stmt = db.prepare(sql);
  if (!stmt) return std::unexpected(stmt.error());
  for (;;) {
    int rc = sqlite3_step(stmt->get());
    if (rc == SQLITE_ROW) {
      if (auto done = onRow(stmt->get()); !done) return done;
    } else if (rc == SQLITE_DONE) {
      return {};
    } else {
      return fail("SQLite query failed: " + db.errorMessage());
    }
  }
}

Result<std::int64_t> querySQLiteInt64(winSQLiteDB& db, const std::string& sql) {
  std::optional<std::int64_t> first;
  auto walked = queryNSVCRows(db, sql, [&](sqlite3_stmt* stmt) -> Result<void> {
    // Later rows are walked but ignored. A NULL reads as 0 and still counts as a result; no row at
    // all does not.
    if (!first) first = sqlite3_column_int64(stmt, 0);
    return {};
  });
  if (!walked) return std::unexpected(walked.error());
  if (!first) return fail("SQLite verification query returned no result");
  return *first;
}

Result<void> bindSQLiteValue(sqlite3_stmt* stmt, int index, const SQLiteValue& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) {
    rc = sqlite3_bind_null(stmt, index);
  } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
    rc = sqlite3_bind_int64(stmt, index, *number);
  } else {
    // Bytes go in as TEXT, never BLOB, and an empty string stays an empty TEXT rather than NULL.
    const std::string& bytes = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value need not outlive the call.
    rc = sqlite3_bind_text(stmt, index, bytes.c_str(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) return fail("SQLite bind failed with code " + std::to_string(rc));
  return {};
}

Result<void> winSQLiteDB::insertRows(const std::string& sql, const std::vector<SQLiteRow>& rows) {
  auto stmt = prepare(sql);
  if (!stmt) return std::unexpected(stmt.error());
  sqlite3_stmt* s = stmt->get();
  for (const auto& row : rows) {
    // A statement that has run must be reset before it is bound again. Bindings survive a reset,
    // so clearing them keeps a short row from inheriting the previous row's values; its unset
    // placeholders are NULL.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (auto bound = bindSQLiteValue(s, static_cast<int>(i + 1), row[i]); !bound) return bound;
    }
    // No transaction is opened here, so rows inserted before a failure stay unless the caller
    // rolls back.
    if (sqlite3_step(s) != SQLITE_DONE) return fail("SQLite insert failed: " + errorMessage());
  }
  return {};
}

}  // namespace orv
