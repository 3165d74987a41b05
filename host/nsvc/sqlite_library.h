#pragma once
// The SQLite library as the platform provides it: linked into the program, or the system's DLL
// loaded the first time a database is opened.
#include "common/error.h"

namespace orv {

// Makes the SQLite functions callable; fails, with the words the user sees, when the library
// cannot be had. Safe to call from any thread, any number of times.
Result<void> loadSQLite();

}  // namespace orv
