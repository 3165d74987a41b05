// The SQLite functions that the test fixtures call and the host does not: from the same
// winsqlite3.dll, which the host has loaded by the time a fixture needs them.
#include <windows.h>
#include <sqlite3.h>

namespace {
template <typename Function>
Function* entry(const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(::LoadLibraryW(L"winsqlite3.dll"), name)));
}
}  // namespace

extern "C" {
int sqlite3_open(const char* path, sqlite3** db) { return entry<decltype(sqlite3_open)>("sqlite3_open")(path, db); }
int sqlite3_column_count(sqlite3_stmt* s) { return entry<decltype(sqlite3_column_count)>("sqlite3_column_count")(s); }
int sqlite3_column_type(sqlite3_stmt* s, int c) { return entry<decltype(sqlite3_column_type)>("sqlite3_column_type")(s, c); }
}
