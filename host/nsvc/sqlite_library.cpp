#include "nsvc/sqlite_library.h"

namespace orv {

// libsqlite3 is linked into the program.
Result<void> loadSQLite() { return {}; }

}  // namespace orv
