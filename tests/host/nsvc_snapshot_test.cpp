/*
 * Builds small channel-list databases, reads them through readNSVCSnapshot and checks the JSON
 * that appendNSVCSnapshotJson writes from them. Most of the tests share one path: options go into
 * snapshotOf, a Result comes out, and snapshotJson parses the written text so that order, values
 * and nulls can be compared. The schema cases write their tables by hand with SQLite, and the
 * escaping test calls appendJsonString without a database. A Result has to be asserted before it
 * is dereferenced.
 */
#include <gtest/gtest.h>

#include "common/json_reply.h"
#include "nsvc/json_text.h"
#include "nsvc/snapshot.h"
#include "nsvc_fixture.h"

using namespace orv;
using namespace std::string_literals;
namespace fx = nsvc_fixture;

namespace {

// Works because ordered_json keeps members in the order of the text. With plain json they would be
// sorted by name, and the order checks would compare alphabetical lists.
std::vector<std::string> keysOf(const ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Parsing also proves the text well formed: malformed output makes parse throw, which fails the
// calling test.
ordered_json snapshotJson(const NSVCSnapshot& snap) {
  std::string text;
  appendNSVCSnapshotJson(text, snap);
  return ordered_json::parse(text);
}

// The caller owns the directory, so the database outlives this call. The file name is fixed: a
// second call with the same directory writes to the same path.
Result<NSVCSnapshot> snapshotOf(const fx::Options& options, fx::TempDir& dir) {
  auto path = dir.path / "list.nsvc";
  fx::writeDatabase(path, options);
  return readNSVCSnapshot(path.string());
}

}  // namespace

TEST(NSVCSnapshot, MembersFollowTheColumnOrder) {
  fx::TempDir dir;
  auto snap = snapshotOf({}, dir);
  ASSERT_TRUE(snap) << snap.error().message;
  auto j = snapshotJson(*snap);
  // Comparing the whole vector pins names, number and order at once, so a member added, dropped or
  // moved fails here.
  EXPECT_EQ(keysOf(j), (std::vector<std::string>{"satellites", "transponders", "services", "favorites", "lnbs"}));
  EXPECT_EQ(keysOf(j["satellites"][0]),
            (std::vector<std::string>{"id", "sat_id_number", "name", "angle", "lnb1", "lnb2", "modified", "sort_num",
                                      "hidden", "used", "reserved1", "reserved2"}));
  EXPECT_EQ(keysOf(j["transponders"][0]),
            (std::vector<std::string>{"id", "satellite_id", "ts_id", "original_network_id", "network_id", "bouquet_id",
                                      "frequency", "symbol_rate", "polar_qam", "used", "channel_number",
                                      "channel_index", "name", "gmt_time", "calibrate_tick", "calibrate", "is_ota"}));
  EXPECT_EQ(keysOf(j["services"][0]),
            (std::vector<std::string>{
                "id", "index", "type", "transponder_id", "service_id", "bouquet_id", "name", "lcn", "pmt_pid",
                "pcr_pid", "video_pid", "audio_pid", "subtitle_pid", "audio_auto", "cas_system", "sound_mode",
                "sound_level", "is_ac3", "is_skip", "is_cas", "is_lock", "is_renamed", "is_used_lcn", "is_hd",
                "is_hbbtv", "video_stream_type", "audio_stream_type", "match_tuner", "ci_slot", "favorite_index",
                "delay_ts", "url", "provider", "tvgid", "reserved1", "reserved2", "reserved3"}));
  EXPECT_EQ(keysOf(j["favorites"][0]), (std::vector<std::string>{"id", "name"}));
  EXPECT_EQ(keysOf(j["lnbs"][0]),
            (std::vector<std::string>{"id", "type", "legacy", "single_frequency", "low_frequency", "high_frequency",
                                      "diseqc10", "diseqc10_second", "diseqc11", "positioner_index", "lnb_power",
                                      "antenna_12v", "tone_22khz", "positioner_type", "used", "unicable_type",
                                      "unicable_userband", "unicable_version"}));
  EXPECT_EQ(keysOf(j["services"][0]["name"]), (std::vector<std::string>{"display", "raw_b64"}));
}

TEST(NSVCSnapshot, ReadsValuesTextsAndOrder) {
  fx::TempDir dir;
  auto snap = snapshotOf({}, dir);
  ASSERT_TRUE(snap) << snap.error().message;
  auto j = snapshotJson(*snap);
  const auto& sat = j["satellites"][0];  // sorted by sort number: Hot Bird first
  // With id 0 in second place, the order cannot be that of the ids.
  EXPECT_EQ(j["satellites"][1]["id"], 0);
  // The stored bytes travel beside the display text because decoding can drop some of them, such
  // as trailing zeros.
  EXPECT_EQ(sat["name"], (ordered_json{{"display", "Hot Bird"}, {"raw_b64", "SG90IEJpcmQAAA=="}}));
  EXPECT_EQ(sat["lnb1"], 1);
  EXPECT_EQ(sat["hidden"], 1);
  EXPECT_EQ(sat["reserved2"], 10);
  EXPECT_EQ(j["transponders"][0]["name"]["display"], "TP-A");
  EXPECT_EQ(j["transponders"][2]["name"], (ordered_json{{"display", ""}, {"raw_b64", ""}}));  // NULL reads empty
  EXPECT_EQ(j["lnbs"][1]["tone_22khz"], 1);
  EXPECT_EQ(j["lnbs"][1]["unicable_version"], 8);

  // Services come by type, then position, then id.
  std::vector<std::pair<std::int64_t, std::string>> services;
  for (const auto& s : j["services"]) services.emplace_back(s["id"], s["name"]["display"]);
  // Id 4 stands before id 3, so the id is no more than the last tie-breaker. The bell character in
  // the last name must survive both escaping and parsing.
  EXPECT_EQ(services, (std::vector<std::pair<std::int64_t, std::string>>{
                          {1, "Das Erste"}, {2, "A\xC3\xA9"}, {4, "\xC3\x84"}, {3, "Radio\x07One"}}));
  const auto& first = j["services"][0];
  EXPECT_EQ(first["provider"]["display"], "ARD");
  EXPECT_EQ(first["tvgid"]["raw_b64"], "AQJ0dg==");
  EXPECT_EQ(first["reserved3"]["raw_b64"], "cjMA");
  EXPECT_EQ(first["cas_system"], 0x0B00);
  EXPECT_EQ(j["favorites"][0]["name"]["display"], "Favs 1");
}

TEST(NSVCSnapshot, EmptyTablesAreNull) {
  fx::TempDir dir;
  // Satellites are still written, so one answer shows both forms: null for a table without rows,
  // an array for one with rows.
  auto snap = snapshotOf({.favoriteGroups = 0, .services = false}, dir);
  ASSERT_TRUE(snap) << snap.error().message;
  auto j = snapshotJson(*snap);
  EXPECT_TRUE(j["favorites"].is_null());
  EXPECT_TRUE(j["services"].is_null());
  EXPECT_TRUE(j["satellites"].is_array());
}

TEST(NSVCSnapshot, MissingColumnIsThePrepareError) {
  fx::TempDir dir;
  auto snap = snapshotOf({.satReserved2 = false}, dir);
  ASSERT_FALSE(snap);
  // The query names the absent column, so SQLite refuses it while compiling, before a row is read.
  // Its own text follows the prefix.
  EXPECT_EQ(snap.error().message, "SQLite prepare failed: no such column: sat_reserved2");
}

TEST(NSVCSchema, NamesTheMissingTablesSorted) {
  struct Case {
    std::string create;
    std::string message;
  };
  // The first case expects the two absent names in sorted order, _favName before _lnbInfo. The
  // second has five tables, but _SATINFO differs in case and the view _satInfo2 has a longer name,
  // so neither counts as _satInfo.
  const Case cases[] = {
      {"CREATE TABLE _satInfo(id); CREATE TABLE _tpInfo(id); CREATE TABLE _svcInfo(id);",
       "this SQLite file is not a supported NSVC channel list; missing _favName, _lnbInfo"},
      {"CREATE TABLE _SATINFO(id); CREATE TABLE _tpInfo(id); CREATE TABLE _svcInfo(id); CREATE TABLE _favName(id);"
       "CREATE TABLE _lnbInfo(id); CREATE VIEW _satInfo2 AS SELECT 1;",
       "this SQLite file is not a supported NSVC channel list; missing _satInfo"},
  };
  for (const auto& c : cases) {
    fx::TempDir dir;
    auto path = dir.path / "x.nsvc";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &raw), SQLITE_OK);
    fx::exec(raw, c.create);
    sqlite3_close(raw);
    auto snap = readNSVCSnapshot(path.string());
    ASSERT_FALSE(snap);
    EXPECT_EQ(snap.error().message, c.message);
  }
}

TEST(NSVCSnapshot, TextIsEscapedLikeEveryAnswer) {
  std::string ascii(128, '\0');  // every character the escapes are looked up for
  for (std::size_t c = 0; c < ascii.size(); ++c) ascii[c] = static_cast<char>(c);
  // The s suffix keeps what follows the embedded zero; a plain literal would end there on becoming
  // a std::string.
  const std::string texts[] = {"plain", "quote \" back \\ slash", "nul \0 bell \x07 tab \t nl \n"s,
                               "<b>&amp;</b>", "caf\xC3\xA9 \xF0\x9F\x98\x80 \x7F", ascii};
  for (const auto& text : texts) {
    std::string written;
    appendJsonString(written, text);
    // jsonText ends its answer with a newline and appendJsonString does not, so one is added
    // before the comparison.
    EXPECT_EQ(written + "\n", jsonText(json(text))) << text;
  }
}
