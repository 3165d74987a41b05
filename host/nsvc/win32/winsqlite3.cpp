// SQLite on Windows is the system's winsqlite3.dll, loaded the first time a database is opened. The
// functions the host calls are defined here and call on into the library, so that the SQLite layer
// reads the same on every platform and no SQLite code is part of the program.
#include <windows.h>
#include <sqlite3.h>

#include <cstdarg>
#include <mutex>

#include "common/win32/wide_text.h"
#include "nsvc/sqlite_library.h"

namespace orv {

namespace {

HMODULE library = nullptr;  // set once, before any function below is called

constexpr const char* kFunctions[] = {
    "sqlite3_bind_int64", "sqlite3_bind_null", "sqlite3_bind_text", "sqlite3_clear_bindings", "sqlite3_close",
    "sqlite3_column_blob", "sqlite3_column_bytes", "sqlite3_column_int64", "sqlite3_db_config", "sqlite3_errcode",
    "sqlite3_errmsg", "sqlite3_exec", "sqlite3_finalize", "sqlite3_free", "sqlite3_limit", "sqlite3_open_v2",
    "sqlite3_prepare_v2", "sqlite3_progress_handler", "sqlite3_reset", "sqlite3_step",
};

Result<HMODULE> loadLibrary() {
  // Only from the system folder: a winsqlite3.dll beside the documents must not be taken.
  HMODULE module = ::LoadLibraryExW(L"winsqlite3.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return fail("winsqlite3.dll: " + windowsReason(::GetLastError()));
  for (const char* name : kFunctions) {
    if (!::GetProcAddress(module, name)) {
      DWORD err = ::GetLastError();
      ::FreeLibrary(module);
      return fail(std::string("winsqlite3.dll: ") + name + ": " + windowsReason(err));
    }
  }
  return module;
}

}  // namespace

// The library's function of the same name as `Declared`; looked up once, the library loaded first.
template <auto Declared>
auto entry(const char* name) {
  static auto* found = [name] {
    (void)loadSQLite();
    return reinterpret_cast<decltype(Declared)>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
  }();
  return found;
}

Result<void> loadSQLite() {
  static std::once_flag once;
  static Result<HMODULE> loaded = fail("not loaded");
  std::call_once(once, [] {
    loaded = loadLibrary();
    if (loaded) library = *loaded;
  });
  if (!loaded) return fail("Windows SQLite engine is unavailable: " + loaded.error().message);
  return {};
}

}  // namespace orv

using orv::entry;

#define ORV_FORWARD(name, ...) return entry<&name>(#name)(__VA_ARGS__)

extern "C" {

int sqlite3_bind_int64(sqlite3_stmt* s, int i, sqlite3_int64 v) { ORV_FORWARD(sqlite3_bind_int64, s, i, v); }
int sqlite3_bind_null(sqlite3_stmt* s, int i) { ORV_FORWARD(sqlite3_bind_null, s, i); }
int sqlite3_bind_text(sqlite3_stmt* s, int i, const char* v, int n, void (*d)(void*)) {
  ORV_FORWARD(sqlite3_bind_text, s, i, v, n, d);
}
int sqlite3_clear_bindings(sqlite3_stmt* s) { ORV_FORWARD(sqlite3_clear_bindings, s); }
int sqlite3_close(sqlite3* db) { ORV_FORWARD(sqlite3_close, db); }
const void* sqlite3_column_blob(sqlite3_stmt* s, int c) { ORV_FORWARD(sqlite3_column_blob, s, c); }
int sqlite3_column_bytes(sqlite3_stmt* s, int c) { ORV_FORWARD(sqlite3_column_bytes, s, c); }
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* s, int c) { ORV_FORWARD(sqlite3_column_int64, s, c); }
// Every option the host sets takes an int and a place for the result.
int sqlite3_db_config(sqlite3* db, int op, ...) {
  va_list args;
  va_start(args, op);
  int value = va_arg(args, int);
  int* result = va_arg(args, int*);
  va_end(args);
  ORV_FORWARD(sqlite3_db_config, db, op, value, result);
}
int sqlite3_errcode(sqlite3* db) { ORV_FORWARD(sqlite3_errcode, db); }
const char* sqlite3_errmsg(sqlite3* db) { ORV_FORWARD(sqlite3_errmsg, db); }
int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg, char** error) {
  ORV_FORWARD(sqlite3_exec, db, sql, callback, arg, error);
}
int sqlite3_finalize(sqlite3_stmt* s) { ORV_FORWARD(sqlite3_finalize, s); }
void sqlite3_free(void* p) { ORV_FORWARD(sqlite3_free, p); }
int sqlite3_limit(sqlite3* db, int id, int value) { ORV_FORWARD(sqlite3_limit, db, id, value); }
int sqlite3_open_v2(const char* path, sqlite3** db, int flags, const char* vfs) {
  ORV_FORWARD(sqlite3_open_v2, path, db, flags, vfs);
}
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int n, sqlite3_stmt** s, const char** tail) {
  ORV_FORWARD(sqlite3_prepare_v2, db, sql, n, s, tail);
}
void sqlite3_progress_handler(sqlite3* db, int n, int (*handler)(void*), void* arg) {
  ORV_FORWARD(sqlite3_progress_handler, db, n, handler, arg);
}
int sqlite3_reset(sqlite3_stmt* s) { ORV_FORWARD(sqlite3_reset, s); }
int sqlite3_step(sqlite3_stmt* s) { ORV_FORWARD(sqlite3_step, s); }

}  // extern "C"
