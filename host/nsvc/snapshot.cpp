/*
 * Reads the tables of an NSVC database into typed rows and writes such rows out as JSON. Both
 * directions walk the same column descriptions, where each column points to an integer or a text
 * member of the row. The schema is checked before a table is read, and one text budget is passed
 * through all the reads of a snapshot.
 */
#include "nsvc/snapshot.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/base64.h"
#include "common/constants.h"
#include "nsvc/dvb_text.h"
#include "nsvc/json_text.h"

namespace orv {

namespace {

// More rows than any receiver list holds; a larger table grows as it is read.
constexpr std::int64_t kReservedRowsLimit = 1 << 20;

// What is left of the text an open may return; values a file computes can exceed its size.
struct TextBudget {
  std::size_t left = kNSVCSnapshotTextLimit;
  Result<void> take(const NSVCText& text) {
    // Both forms stay in memory, so both count. Comparing before subtracting keeps the unsigned
    // rest from wrapping: with 10 bytes left, a text of 6 raw and 6 display bytes is refused.
    std::size_t size = text.raw.size() + text.display.size();
    if (size > left) return fail("the texts of this NSVC file exceed " + std::to_string(kNSVCSnapshotTextLimit >> 20) + " MB");
    left -= size;
    return {};
  }
};

template <class Row>
Result<void> readTable(winSQLiteDB& db, const NSVCTable<Row>& table, std::vector<Row>& rows, TextBudget& budget) {
  // Rows are large: made in place at their count, they are not moved again and again as the list grows,
  // which took a third of the read. A count that fails leaves the query to report the failure.
  if (auto count = querySQLiteInt64(db, "SELECT count(*) FROM " + std::string(table.name)))
    rows.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(*count, 0, kReservedRowsLimit)));
  return queryNSVCRows(db, selectStatement(table), [&](sqlite3_stmt* stmt) -> Result<void> {
    Row& row = rows.emplace_back();
    int column = 0;
    for (const auto& col : table.columns) {
      if (auto number = std::get_if<std::int64_t Row::*>(&col.field)) {
        // SQLite converts whatever the column holds: NULL gives 0 and the text "12" gives 12. The
        // index advances with `table.columns`, so the select must name the columns in that order.
        row.*(*number) = sqlite3_column_int64(stmt, column);
      } else {
        NSVCText& text = row.*std::get<NSVCText Row::*>(col.field);
        text = nsvcTextFromStmt(stmt, column);
        if (auto taken = budget.take(text); !taken) return taken;
      }
      ++column;
    }
    return {};
  });
}

// Writes one member of the snapshot object. A table without rows becomes null and not an empty
// array, so a reader must accept both null and a list.
template <class Row>
void appendRows(std::string& out, std::string_view member, const NSVCTable<Row>& table, const std::vector<Row>& rows) {
  appendJsonString(out, member);
  out += ':';
  if (rows.empty()) {
    out += "null";
    return;
  }
  // Every row repeats the members: each is written as JSON once.
  std::vector<std::string> members;
  // The comma is stored with the member, so the row loop needs no test for it: the first text has
  // the form "a": and the later ones ,"b": with the comma in front.
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    std::string& written = members.emplace_back(c ? "," : "");
    appendJsonString(written, table.columns[c].member);
    written += ':';
  }
  out += '[';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += r ? ",{" : "{";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const auto& col = table.columns[c];
      out += members[c];
      if (auto number = std::get_if<std::int64_t Row::*>(&col.field)) {
        appendJsonInteger(out, rows[r].*(*number));
      } else {
        const NSVCText& text = rows[r].*std::get<NSVCText Row::*>(col.field);
        // A JSON string must be valid Unicode and the raw bytes may not be, so they travel as
        // base64 beside the readable form.
        out += "{\"display\":";
        appendJsonString(out, text.display);
        out += ",\"raw_b64\":";
        appendJsonString(out, base64Encode(text.raw));
        out += '}';
      }
    }
    out += '}';
  }
  out += ']';
}

}  // namespace

// The display text is decoded before the raw bytes are moved into the result; the other way round
// it would be made from a moved-from string.
NSVCText nsvcTextFromStmt(sqlite3_stmt* stmt, int column) {
  std::string raw = sqliteColumnBytes(stmt, column);
  std::string display = decodeNSVCText(raw);
  return NSVCText{std::move(display), std::move(raw)};
}

// Only real tables count, so a view with a required name does not satisfy the check, and names
// must match in case. Extra tables are ignored.
Result<void> validateNSVCSchema(winSQLiteDB& db) {
  constexpr std::array<std::string_view, 5> required{"_satInfo", "_tpInfo", "_svcInfo", "_favName", "_lnbInfo"};
  std::array<bool, 5> found{};
  auto walked = queryNSVCRows(db, "SELECT name FROM sqlite_master WHERE type='table'", [&](sqlite3_stmt* stmt) {
    std::string name = decodeNSVCText(sqliteColumnBytes(stmt, 0));
    for (std::size_t i = 0; i < required.size(); ++i)
      if (name == required[i]) found[i] = true;
    return Result<void>{};
  });
  if (!walked) return walked;
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < required.size(); ++i)
    if (!found[i]) missing.push_back(required[i]);
  if (missing.empty()) return {};
  // Sorting makes the message independent of the order of `required`: without _tpInfo and _favName
  // it ends in "missing _favName, _tpInfo".
  std::ranges::sort(missing);
  std::string list;
  for (auto name : missing) list += (list.empty() ? "" : ", ") + std::string(name);
  return fail("this SQLite file is not a supported NSVC channel list; missing " + list);
}

Result<NSVCSnapshot> readNSVCSnapshot(const std::string& path, std::chrono::milliseconds timeLimit) {
  auto db = openWinSQLite(path, timeLimit);
  if (!db) return std::unexpected(db.error());
  if (auto schema = validateNSVCSchema(*db); !schema) return std::unexpected(schema.error());
  NSVCSnapshot snap;
  TextBudget budget;
  // Each read runs only if the one before succeeded. The budget carries over what is left, so the
  // limit holds for the sum of the tables and not for each.
  Result<void> step = readTable(*db, satTable(), snap.satellites, budget);
  if (step) step = readTable(*db, tpTable(), snap.transponders, budget);
  if (step) step = readTable(*db, svcTable(), snap.services, budget);
  if (step) step = readTable(*db, favTable(), snap.favorites, budget);
  if (step) step = readTable(*db, lnbTable(), snap.lnbs, budget);
  if (!step) return std::unexpected(step.error());
  return snap;
}

void appendNSVCSnapshotJson(std::string& out, const NSVCSnapshot& snap) {
  // Reserving a generous estimate saves copying a large answer while it grows.
  auto estimate = [](const auto& rows, std::size_t perRow) { return rows.size() * perRow; };
  // reserve takes a total capacity, so the text already in `out` is added. For 1000 services and
  // 100 transponders alone this asks for 1400000 + 60000 + 256 bytes more. A poor estimate costs
  // memory or copying but does not change the output.
  out.reserve(out.size() + 256 + estimate(snap.satellites, 400) + estimate(snap.transponders, 600) +
              estimate(snap.services, 1400) + estimate(snap.favorites, 100) + estimate(snap.lnbs, 500));
  out += '{';
  appendRows(out, "satellites", satTable(), snap.satellites);
  out += ',';
  appendRows(out, "transponders", tpTable(), snap.transponders);
  out += ',';
  appendRows(out, "services", svcTable(), snap.services);
  out += ',';
  appendRows(out, "favorites", favTable(), snap.favorites);
  out += ',';
  appendRows(out, "lnbs", lnbTable(), snap.lnbs);
  out += '}';
}

}  // namespace orv
