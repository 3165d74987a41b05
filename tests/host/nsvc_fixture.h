/*
 * Builds a small SQLite database with known rows, reads query results back byte for byte, and
 * turns an opened snapshot into a save request. A test usually calls writeDatabase, opens the file
 * through the service, edits the result of unchangedSaveRequest, saves it, and compares both files
 * with rows. The rows refer to one another by id: services to transponders, transponders to
 * satellites, satellites to LNB rows. Several ids start at 0, so 0 is a real reference here and
 * not a sign for none. The stored names mix encodings, zero bytes and NULL on purpose.
 */
#pragma once
// Small NSVC databases built with SQLite for the tests, and readers that show every stored
// value with its storage class and exact bytes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "temp_dir.h"

namespace nsvc_fixture {

namespace fs = std::filesystem;
using Value = std::variant<std::nullptr_t, long long, std::string>;  // std::string: TEXT bytes

// The defaults give the full database; a test changes single members to get a variant of it.
struct Options {
  // SQLite creates sqlite_sequence only once a table is declared with AUTOINCREMENT.
  bool autoincrement = true;      // false: no sqlite_sequence table at all
  bool satReserved2 = true;       // false: _satInfo lacks sat_reserved2
  int favoriteGroups = 2;         // rows of _favName
  bool services = true;           // false: _svcInfo is empty
  std::string extraSQL;           // run last, e.g. triggers
  bool writeAheadLog = false;     // journal_mode=WAL, kept in the file header
};

// A failed ASSERT returns from this function only; the caller goes on with its next statement.
inline void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
}

// Inserts one row; strings are bound as TEXT with their exact bytes.
inline void insert(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
                   const std::vector<Value>& values) {
  // Table and column names become part of the SQL text, while values are bound: columns a and b
  // give "(a,b) VALUES(?,?)". Both lists must have the same length and order.
  std::string sql = "INSERT INTO " + table + "(";
  std::string marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? "," : "") + columns[i];
    marks += i ? ",?" : "?";
  }
  sql += ") VALUES(" + marks + ")";
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1.
    int at = static_cast<int>(i + 1);
    // A nullptr value matches neither branch; its parameter stays unbound, which SQLite stores as
    // NULL. Text is bound with its explicit length, so zero bytes inside it survive.
    if (auto n = std::get_if<long long>(&values[i])) sqlite3_bind_int64(stmt, at, *n);
    else if (auto s = std::get_if<std::string>(&values[i]))
      sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  }
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
}

// The order must match the value lists in writeDatabase, and sat_reserved2 must stay last because
// the variant without it drops the last entry.
inline const std::vector<std::string> kSatColumns = {
    "id", "sat_id_number", "sat_name", "sat_angle", "sat_lnbidx_1st_tuner", "sat_lnbidx_2nd_tuner",
    "sat_is_modified", "sat_sort_num", "sat_is_hide", "sat_is_used", "sat_reserved1", "sat_reserved2"};
inline const std::vector<std::string> kTpColumns = {
    "id", "tp_sat_index", "tp_ts_id", "tp_org_network_id", "tp_network_id", "tp_bouquet_id", "tp_frequency",
    "tp_symbol_rate", "tp_polar_qam", "tp_used", "tp_channel_number", "tp_channel_index", "tp_name",
    "tp_gmt_time", "tp_calibrate_tick", "tp_calibrate", "tp_is_ota"};
// Values are matched by position, so a column added here needs its value at the same place in the
// service lambda below.
inline const std::vector<std::string> kSvcColumns = {
    "id", "svc_idx", "svc_type", "svc_tp_index", "svc_id", "svc_bouquet_id", "svc_name", "svc_lcn",
    "svc_pmt_pid", "svc_pcr_pid", "svc_video_pid", "svc_audio_pid", "svc_subtitle_pid", "svc_audio_auto",
    "svc_cas_system", "svc_sound_mode", "svc_sound_level", "svc_is_ac3", "svc_is_skip", "svc_is_cas",
    "svc_is_lock", "svc_is_renamed", "svc_is_used_lcn", "svc_is_hd", "svc_is_hbbtv", "svc_video_stream_type",
    "svc_audio_stream_type", "svc_match_tuner", "svc_ci_slot", "svc_favorite_index", "svc_delay_ts", "svc_url",
    "svc_provider", "svc_tvgid", "svc_reserved1", "svc_reserved2", "svc_reserved3"};
inline const std::vector<std::string> kLnbColumns = {
    "id", "lnb_type", "lnb_legacy", "lnb_single_frequency", "lnb_uni_low_frequency", "lnb_uni_high_frequency",
    "lnb_diseqc10", "lnb_diseqc10_2nd", "lnb_diseqc11", "lnb_positioner_index", "lnb_lnb_power",
    "lnb_antenna_12v", "lnb_22khz", "lnb_positioner_type", "lnb_used", "lnb_unicable_type",
    "lnb_unicable_userband", "lnb_unicable_version"};

// The caller supplies the whole definition of the first column, so the loop starts at 1. Declared
// types matter: an INTEGER column would turn text that looks like a number into a number.
inline std::string columnList(const std::vector<std::string>& columns, const std::string& first) {
  std::string out = first;
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const auto& c = columns[i];
    bool text = c.ends_with("_name") || c == "svc_url" || c == "svc_provider" || c == "svc_tvgid" || c == "svc_reserved3";
    out += "," + c + (text ? " TEXT" : " INTEGER");
  }
  return out;
}

// Stored names of the fixture, by selector.
inline const std::string kAstra = std::string("\x05" "Astra", 6);                   // 0x05 table
// The length counts 8 letters and 2 zero bytes; without it the string would end before the first
// zero.
inline const std::string kHotBird = std::string("Hot Bird\0\0", 10);                // trailing zeros
inline const std::string kTpName = std::string("\x10\x00\x05TP-A", 7);              // 0x10 table
// The literal is split because D is a hex digit and would otherwise become part of the escape.
inline const std::string kDasErste = "\x15" "Das Erste";                            // UTF-8
// After the selector byte come three big-endian units: 0x0041, 0x00E9 and a terminating 0x0000, so
// 1 + 6 = 7 bytes.
inline const std::string kWide = std::string("\x11\x00" "A\x00\xe9\x00\x00", 7);    // UTF-16, "Aé"
inline const std::string kRadio = "Radio\x07One";                                    // control character
inline const std::string kLatin = "\x05\xc4";                                       // not UTF-8: "Ä"

// Writes a fresh fixture database at `path`.
inline void writeDatabase(const fs::path& path, const Options& o = {}) {
  // Tables left from an earlier file would make the CREATE statements fail.
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  auto sat = kSatColumns;
  // The column goes from this copy, and satValues drops the matching value, so both lists stay
  // equally long.
  if (!o.satReserved2) sat.pop_back();
  // SQLite cannot switch to WAL inside a transaction, so this comes before BEGIN.
  if (o.writeAheadLog) exec(db, "PRAGMA journal_mode=WAL");
  exec(db, "BEGIN");
  exec(db, "CREATE TABLE _satInfo(" + columnList(sat, "id INTEGER PRIMARY KEY") + ")");
  exec(db, "CREATE TABLE _tpInfo(" + columnList(kTpColumns, "id INTEGER PRIMARY KEY") + ")");
  exec(db, "CREATE TABLE _svcInfo(" +
               columnList(kSvcColumns, o.autoincrement ? "id INTEGER PRIMARY KEY AUTOINCREMENT" : "id INTEGER PRIMARY KEY") +
               ")");
  exec(db, "CREATE TABLE _favName(id INTEGER PRIMARY KEY, fav_name TEXT)");
  exec(db, "CREATE TABLE _lnbInfo(" + columnList(kLnbColumns, "id INTEGER PRIMARY KEY") + ")");
  // A BLOB column converts nothing, so the two rows inserted next keep their classes: a three-byte
  // blob and the integer 12.
  exec(db, "CREATE TABLE receiver_settings(key TEXT PRIMARY KEY, value BLOB)");
  exec(db, "INSERT INTO receiver_settings VALUES('region', x'00ff10'), ('volume', 12)");

  insert(db, "_lnbInfo", kLnbColumns, {0LL, 1LL, 0LL, 5150LL, 9750LL, 10600LL, 0LL, 0LL, 0LL, 0LL, 1LL, 0LL, 0LL, 0LL, 1LL, 0LL, 0LL, 0LL});
  // Stored low frequency 0: the editor shows its default instead.
  insert(db, "_lnbInfo", kLnbColumns, {1LL, 2LL, 1LL, 5150LL, 0LL, 0LL, 1LL, 3LL, 4LL, 5LL, 1LL, 1LL, 1LL, 2LL, 1LL, 6LL, 7LL, 8LL});

  auto satValues = [&](std::vector<Value> v) {
    if (!o.satReserved2) v.pop_back();
    return v;
  };
  // Sort numbers put Hot Bird first.
  insert(db, "_satInfo", sat, satValues({0LL, 101LL, kAstra, 192LL, 0LL, 0LL, 0LL, 5LL, 0LL, 1LL, 7LL, 8LL}));
  // Unlike the first satellite, this one is hidden and unused, and it refers to LNB row 1.
  insert(db, "_satInfo", sat, satValues({1LL, 102LL, kHotBird, 130LL, 1LL, 1LL, 0LL, 3LL, 1LL, 0LL, 9LL, 10LL}));

  insert(db, "_tpInfo", kTpColumns, {0LL, 0LL, 1LL, 2LL, 3LL, 4LL, 11362LL, 22000LL, 0LL, 0LL, 5LL, 6LL, kTpName, 60LL, 7LL, 3LL, 1LL});
  insert(db, "_tpInfo", kTpColumns, {1LL, 1LL, 11LL, 12LL, 13LL, 14LL, 11034LL, 27500LL, 1LL, 1LL, 0LL, 0LL, std::string(), 0LL, 0LL, 0LL, 0LL});
  // With this row the transponder names cover text with a selector, an empty string and NULL.
  insert(db, "_tpInfo", kTpColumns, {2LL, 1LL, 21LL, 22LL, 23LL, 24LL, 12000LL, 27500LL, 0LL, 1LL, 0LL, 0LL, nullptr, 0LL, 0LL, 0LL, 0LL});

  if (o.services) {
    // Most numbers derive from the id so that mixed-up columns show: service 3 gets service id
    // 103, PMT PID 203 and video PID 403. A type other than 0 also clears the CAS system and the
    // CAS flag.
    auto service = [&](long long id, long long idx, long long type, long long tp, const std::string& name,
                       const std::string& provider, long long favMask) {
      insert(db, "_svcInfo", kSvcColumns,
             {id, idx, type, tp, 100 + id, 900 + id, name, id, 200 + id, 300 + id, 400 + id, 500 + id, 600 + id, 0LL,
              type ? 0LL : 0x0B00LL, 2LL, 3LL, 1LL, 0LL, type ? 0LL : 1LL, 0LL, 1LL, 1LL, 1LL, 1LL, 27LL, 4LL, 1LL, 2LL,
              favMask, 5LL, std::string("http://x/") + std::to_string(id), provider, std::string("\x01\x02tv", 4),
              1000 + id, 12LL, std::string("r3\0", 3)});
    };
    // The masks 1, 3, 0 and 2 of the four services cover each combination of the two lowest bits.
    service(1, 0, 0, 0, kDasErste, "\x05" "ARD", 1);
    service(2, 1, 0, 0, kWide, "", 3);
    service(3, 0, 1, 1, kRadio, "", 0);
    // The index jumps from 2 to 7, which leaves a gap, and the transponder is the one whose name
    // is NULL.
    service(4, 7, 0, 2, kLatin, "\x15Prov\xc3\xa9", 2);
    // The highest id is 4, but the next automatic one becomes 10. The sequence row exists only
    // after the first insert, so the update must follow the services.
    if (o.autoincrement) exec(db, "UPDATE sqlite_sequence SET seq=9 WHERE name='_svcInfo'");
  }
  // Group 0 has a selector byte in front; later ones end in a zero byte, so "Group 1" takes 8
  // bytes.
  for (int g = 0; g < o.favoriteGroups; ++g)
    insert(db, "_favName", {"id", "fav_name"},
           {static_cast<long long>(g), g == 0 ? std::string("\x15" "Favs 1") : "Group " + std::to_string(g) + std::string("\0", 1)});
  // Runs after the inserts, so triggers created here do not fire for the fixture's own rows.
  if (!o.extraSQL.empty()) exec(db, o.extraSQL);
  exec(db, "COMMIT");
  // Closing the last connection also moves a write-ahead log into the main file.
  sqlite3_close(db);
}

// Every row of a query, each value as "<storage class>:<bytes>".
inline std::vector<std::vector<std::string>> rows(const fs::path& path, const std::string& sql) {
  std::vector<std::vector<std::string>> out;
  sqlite3* db = nullptr;
  // Read-only mode neither changes the file nor creates a missing one.
  EXPECT_EQ(sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << " in " << sql;
  // If the query could not be prepared, stmt is null and the result stays empty.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    auto& row = out.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      // Indexed by SQLite's type codes, which run from 1 for integer to 5 for NULL; entry 0 only
      // fills the gap.
      static const char* kClass[] = {"", "int", "real", "text", "blob", "null"};
      // The class is read first, because fetching the bytes below may convert the value. The
      // integer 12 gives "int:12" and NULL gives "null:".
      std::string cell = kClass[sqlite3_column_type(stmt, c)];
      // SQLite returns a null pointer for NULL and for empty blobs, and std::string must not be
      // built from one.
      const void* data = sqlite3_column_blob(stmt, c);
      cell += ":" + std::string(static_cast<const char*>(data ? data : ""), static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
      row.push_back(std::move(cell));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// The save request that the page sends for an opened list it did not change.
inline nlohmann::ordered_json unchangedSaveRequest(const nlohmann::ordered_json& snap, const std::string& token) {
  using J = nlohmann::ordered_json;
  // Keys and references come from the same rule, so a transponder with satellite_id 1 points to
  // "sat-1", the client_key of that satellite.
  auto key = [](const char* prefix, const J& id) { return prefix + std::to_string(id.get<long long>()); };
  auto list = [](const J& rows) { return rows.is_null() ? J::array() : rows; };
  J req{{"token", token}, {"name", "list.nsvc"}};
  // ordered_json keeps its members in a vector, so adding one can move the others. Each such
  // reference is therefore used only until the next list is added to req.
  J& sats = req["satellites"] = J::array();
  for (const auto& s : list(snap["satellites"])) {
    // These zeros are sent when no LNB row has the id in lnb1.
    J lnb{{"low_frequency", 0}, {"high_frequency", 0}, {"diseqc10", 0}};
    for (const auto& l : list(snap["lnbs"]))
      if (l["id"] == s["lnb1"]) lnb = l;
    // In the request, lnb1 and lnb2 carry the low and high frequency of the row found through the
    // snapshot's lnb1, while original_lnb1 and original_lnb2 carry the snapshot's own references.
    sats.push_back({{"client_key", key("sat-", s["id"])}, {"original_id", s["id"]}, {"name", s["name"]["display"]},
                    {"angle", s["angle"]}, {"selected", s["used"]}, {"lnb1", lnb["low_frequency"]},
                    {"lnb2", lnb["high_frequency"]}, {"diseqc", lnb["diseqc10"]}, {"original_lnb1", s["lnb1"]},
                    {"original_lnb2", s["lnb2"]}});
  }
  J& tps = req["transponders"] = J::array();
  for (const auto& t : list(snap["transponders"]))
    tps.push_back({{"client_key", key("tp-", t["id"])}, {"original_id", t["id"]},
                   {"satellite_key", key("sat-", t["satellite_id"])}, {"frequency", t["frequency"]},
                   {"symbol_rate", t["symbol_rate"]}, {"polar_qam", t["polar_qam"]}, {"name", t["name"]["display"]}});
  J& svcs = req["services"] = J::array();
  for (const auto& v : list(snap["services"])) {
    J s{{"client_key", key("svc-", v["id"])}, {"original_id", v["id"]}, {"type", v["type"]},
        {"transponder_key", key("tp-", v["transponder_id"])}, {"name", v["name"]["display"]}};
    // These members have the same name in snapshot and request and are copied as they are.
    for (const char* member : {"service_id", "lcn", "pmt_pid", "pcr_pid", "video_pid", "audio_pid", "subtitle_pid",
                               "cas_system", "is_skip", "is_cas", "is_lock", "is_hd", "video_stream_type",
                               "audio_stream_type", "favorite_index"})
      s[member] = v[member];
    // The snapshot holds an object with several forms of the text; the request takes only the
    // display form, as for names.
    s["provider"] = v["provider"]["display"];
    svcs.push_back(std::move(s));
  }
  J& favs = req["favorites"] = J::array();
  // The groups go out in snapshot order, and a test can reorder them by rearranging this array.
  for (const auto& f : list(snap["favorites"])) favs.push_back({{"original_id", f["id"]}, {"name", f["name"]["display"]}});
  return req;
}

using TempDir = ::TempDir;

}  // namespace nsvc_fixture
