/*
 * Edits the request of an opened fixture, saves it and compares the written tables with the
 * original's. The order is open(), then the edits, then build(), after which the output is read
 * back with plain SQL. Values come back as text with their type in front, such as int:4 or
 * text:ok, so a change of storage type shows as well. The last test covers the decoder of the
 * request alone, without a database.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "common/files.h"
#include "nsvc/nsvc_file.h"
#include "nsvc/save_request.h"
#include "nsvc_fixture.h"
#include "nsvc_save_fixture.h"

using namespace orv;
namespace fx = nsvc_fixture;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// An opened fixture and the request that saves it unchanged, with the tables before and after a save.
struct NSVCSave : NSVCOpenedForSave {
  // Removes the last output first, so that a test can build again and the tables read afterwards
  // come from this build.
  Result<void> build() {
    fx::fs::remove(output);
    return buildNSVCFile(&session, output.string(), request);
  }
  // SELECT * makes the numeric indexes in the tests column positions. Ordering by rowid fixes the
  // order of the rows, whatever the order of the list in the request.
  Rows table(const fx::fs::path& db, const std::string& name) { return fx::rows(db, "SELECT * FROM " + name + " ORDER BY rowid"); }
  Rows before(const std::string& name) { return table(original, name); }
  Rows after(const std::string& name) { return table(output, name); }
};

std::string integer(long long n) { return "int:" + std::to_string(n); }

NSVCSatelliteEdit newSatellite(std::string key, std::int64_t lnb1, std::int64_t lnb2, std::int64_t diseqc) {
  NSVCSatelliteEdit s;
  s.clientKey = std::move(key);
  s.originalId = -1;
  s.name = "New";
  s.selected = 1;
  s.lnb1 = lnb1;
  s.lnb2 = lnb2;
  s.diseqc = diseqc;
  s.originalLnb1 = -1;
  s.originalLnb2 = -1;
  return s;
}

}  // namespace

TEST_F(NSVCSave, UnchangedListChangesOnlyTheBookkeepingColumns) {
  open();
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;

  // Satellites: modified flag set, sort numbers renumbered in list order (Hot Bird came first).
  auto sats = before("_satInfo");
  sats[0][6] = sats[1][6] = integer(1);
  // Rows come in id order, the request in list order: Hot Bird, id 1, is request.satellites[0] and
  // gets 0, and Astra, id 0, gets 1.
  sats[1][7] = integer(0);
  sats[0][7] = integer(1);
  EXPECT_EQ(after("_satInfo"), sats);

  auto tps = before("_tpInfo");
  for (auto& row : tps) row[9] = integer(1);  // tp_used
  tps[2][12] = "text:";                        // a NULL name is written as empty text
  EXPECT_EQ(after("_tpInfo"), tps);

  auto svcs = before("_svcInfo");
  // The fourth service is the third of its type, counted from 0.
  svcs[3][1] = integer(2);  // svc_idx runs per type
  EXPECT_EQ(after("_svcInfo"), svcs);

  for (const char* same : {"_favName", "_lnbInfo", "receiver_settings"}) EXPECT_EQ(after(same), before(same)) << same;
  EXPECT_EQ(fx::rows(output, "SELECT type, name, sql FROM sqlite_master ORDER BY name"),
            fx::rows(original, "SELECT type, name, sql FROM sqlite_master ORDER BY name"));
  EXPECT_EQ(fx::rows(output, "SELECT seq FROM sqlite_sequence WHERE name='_svcInfo'"), Rows{{integer(4)}});
  EXPECT_EQ(fx::rows(output, "PRAGMA integrity_check"), Rows{{"text:ok"}});
}

TEST_F(NSVCSave, WriteAheadLogDatabaseIsWholeInItsMainFile) {
  open({.writeAheadLog = true});
  request.satellites[0].name = "Renamed";
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;
  // The bytes handed on are the main file alone: nothing may be left in a log beside it.
  auto alone = dir.path / "alone.nsvc";
  fx::fs::copy_file(output, alone);
  // The listing is taken before fx::rows opens the copy, because reading a database in write-ahead
  // mode can itself create -wal and -shm files beside it.
  std::vector<std::string> files;
  for (const auto& e : fx::fs::directory_iterator(dir.path)) files.push_back(e.path().filename().string());
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"alone.nsvc", "export.nsvc", "original.nsvc"}));
  EXPECT_EQ(fx::rows(alone, "SELECT sat_name FROM _satInfo WHERE id=1"), Rows{{"text:Renamed"}});
}

// The first byte of these stored texts selects the character table. An ASCII edit keeps 0x05, a
// non-ASCII one moves to 0x15 with UTF-8, and edited texts with 0x10 or 0x11 turn to 0x15. An
// emptied text is left with the selector byte alone.
TEST_F(NSVCSave, RenamedTextsKeepOrChangeTheirSelector) {
  open();
  auto find = [&](std::int64_t id) {
    for (auto& s : request.services)
      if (s.originalId == id) return &s;
    return static_cast<NSVCServiceEdit*>(nullptr);
  };
  find(4)->name = "Plain";                  // 0x05 table kept for ASCII
  find(1)->provider = "Caf\xC3\xA9";         // 0x05 provider becomes UTF-8
  find(2)->name = "";                        // 0x11 emptied
  request.satellites[1].name = "";           // Astra: 0x05 emptied
  request.transponders[0].name = "TP-B";     // 0x10 becomes 0x15
  std::swap(request.favorites[0], request.favorites[1]);
  // After the swap, index 1 is the former first group. The other one, now first, is not edited and
  // keeps its bytes down to the trailing NUL.
  request.favorites[1].name = "Favs \xC3\xA9";
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;

  // Some literals are split after \x15 because the C and a of the name are hex digits and would be
  // read as part of the escape.
  EXPECT_EQ(fx::rows(output, "SELECT id, svc_name, svc_provider FROM _svcInfo ORDER BY id"),
            (Rows{{integer(1), "text:" + fx::kDasErste, "text:\x15" "Caf\xC3\xA9"},
                  {integer(2), "text:\x15", "text:"},
                  {integer(3), "text:" + fx::kRadio, "text:"},
                  {integer(4), "text:\x05Plain", "text:\x15Prov\xC3\xA9"}}));
  EXPECT_EQ(fx::rows(output, "SELECT sat_name FROM _satInfo ORDER BY id"), (Rows{{"text:\x05"}, {"text:" + fx::kHotBird}}));
  EXPECT_EQ(fx::rows(output, "SELECT tp_name FROM _tpInfo WHERE id=0"), Rows{{"text:\x15TP-B"}});
  // Groups are renumbered in list order; each keeps the bytes of the group it came from.
  EXPECT_EQ(after("_favName"), (Rows{{integer(0), "text:" + std::string("Group 1\0", 8)}, {integer(1), "text:\x15" "Favs \xC3\xA9"}}));
}

// n1 and n2 ask for the same 9750/10600/0 and share the new LNB row 2; n3 differs in its diseqc
// value alone and so gets row 3.
TEST_F(NSVCSave, NewSatellitesShareOneNewLnbRow) {
  open();
  request.satellites.push_back(newSatellite("n1", 9750, 10600, 0));
  request.satellites.push_back(newSatellite("n2", 9750, 10600, 0));
  request.satellites.push_back(newSatellite("n3", 9750, 10600, 2));
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;
  EXPECT_EQ(fx::rows(output, "SELECT id, sat_id_number, sat_lnbidx_1st_tuner, sat_is_used, sat_name FROM _satInfo WHERE id>=2 ORDER BY id"),
            (Rows{{integer(2), integer(2), integer(2), integer(1), "text:New"},
                  {integer(3), integer(3), integer(2), integer(1), "text:New"},
                  {integer(4), integer(4), integer(3), integer(1), "text:New"}}));
  auto lnbs = after("_lnbInfo");
  ASSERT_EQ(lnbs.size(), 4u);
  // These satellites have no original whose LNB row could be copied, so the columns not given by
  // the request take fixed values. Only id and diseqc differ between the two rows expected here.
  auto templateRow = [&](long long id, long long diseqc) {
    std::vector<std::string> row(18, integer(0));
    row[0] = integer(id);
    row[1] = integer(1);
    row[3] = integer(5150);
    row[4] = integer(9750);
    row[5] = integer(10600);
    row[6] = integer(diseqc);
    row[10] = integer(1);
    row[14] = integer(1);
    return row;
  };
  EXPECT_EQ(lnbs[2], templateRow(2, 0));
  EXPECT_EQ(lnbs[3], templateRow(3, 2));
}

TEST_F(NSVCSave, StoredLowFrequencyZeroAddsARowOnEverySave) {
  open();
  // The editor shows 9750/10600 for Hot Bird, whose LNB row stores 0/0.
  request.satellites[0].lnb1 = 9750;
  request.satellites[0].lnb2 = 10600;
  request.satellites[0].originalLnb2 = -1;
  // Each build starts again from the same original, so the second ends with three LNB rows as the
  // first did, and not with four.
  for (int save = 0; save < 2; ++save) {
    auto built = build();
    ASSERT_TRUE(built) << built.error().message;
    auto lnbs = after("_lnbInfo");
    ASSERT_EQ(lnbs.size(), 3u) << "save " << save;
    // The new row copies the LNB row with id 1 and changes its id and the two frequencies. The
    // first tuner alone is pointed at it; the second stays on row 1.
    auto copied = before("_lnbInfo")[1];
    copied[0] = integer(2);
    copied[4] = integer(9750);
    copied[5] = integer(10600);
    EXPECT_EQ(lnbs[2], copied);
    EXPECT_EQ(fx::rows(output, "SELECT sat_lnbidx_1st_tuner, sat_lnbidx_2nd_tuner FROM _satInfo WHERE id=1"),
              (Rows{{integer(2), integer(1)}}));
  }
}

TEST_F(NSVCSave, DuplicateAndZeroIdsGetNewIds) {
  open();
  // The first entry with original id 1 keeps that id, and this second one gets 5. An original id
  // of 0 matches no service row here, so fresh gets 6 with default values in the hidden columns.
  NSVCServiceEdit copy = request.services[0];  // original 1
  copy.name = "Copy";
  NSVCServiceEdit fresh = request.services[0];
  fresh.originalId = 0;
  fresh.name = "Fresh";
  request.services.push_back(copy);
  request.services.push_back(fresh);
  NSVCSatelliteEdit satCopy = request.satellites[1];  // Astra, original 0
  // The copy needs a key of its own: with a shared one, the transponders would move to the later
  // satellite.
  satCopy.clientKey = "sat-copy";
  request.satellites.push_back(satCopy);
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;

  // The copy takes the next id and the hidden columns of the row it was copied from.
  EXPECT_EQ(fx::rows(output, "SELECT id, svc_bouquet_id, svc_reserved1, svc_audio_auto, svc_match_tuner, svc_ci_slot, "
                             "svc_url, typeof(svc_tvgid), length(svc_tvgid), svc_reserved3 FROM _svcInfo WHERE id>=5 ORDER BY id"),
            (Rows{{integer(5), integer(901), integer(1001), integer(0), integer(1), integer(2), "text:http://x/1",
                   "text:text", integer(4), "text:" + std::string("r3\0", 3)},
                  {integer(6), integer(0), integer(0), integer(1), integer(3), integer(8), "text:", "text:text",
                   integer(0), "text:"}}));
  EXPECT_EQ(fx::rows(output, "SELECT seq FROM sqlite_sequence WHERE name='_svcInfo'"), Rows{{integer(6)}});
  EXPECT_EQ(fx::rows(output, "SELECT id, sat_id_number, sat_reserved1 FROM _satInfo WHERE id=2"),
            (Rows{{integer(2), integer(101), integer(7)}}));
}

// With no rows there is no largest id to follow, so numbering starts at 0. Both services have
// svc_idx 0 because their types differ and each type counts for itself.
TEST_F(NSVCSave, FirstServiceOfAnEmptyTableGetsIdZero) {
  open({.services = false});
  NSVCServiceEdit a;
  a.transponderKey = "tp-0";
  a.name = "A";
  NSVCServiceEdit b = a;
  b.name = "B";
  b.type = 1;
  request.services = {a, b};
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;
  EXPECT_EQ(fx::rows(output, "SELECT id, svc_idx, svc_type FROM _svcInfo ORDER BY id"),
            (Rows{{integer(0), integer(0), integer(0)}, {integer(1), integer(0), integer(1)}}));
  EXPECT_EQ(fx::rows(output, "SELECT seq FROM sqlite_sequence WHERE name='_svcInfo'"), Rows{{integer(1)}});
}

// When a key occurs twice, the later entry replaces the earlier one, so the transponders all land
// on Astra, id 0, and none on Hot Bird.
TEST_F(NSVCSave, SharedSatelliteKeyPointsToTheLaterSatellite) {
  open();
  request.satellites[0].clientKey = "shared";  // Hot Bird, id 1
  request.satellites[1].clientKey = "shared";  // Astra, id 0
  for (auto& tp : request.transponders) tp.satelliteKey = "shared";
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;
  EXPECT_EQ(fx::rows(output, "SELECT DISTINCT tp_sat_index FROM _tpInfo"), Rows{{integer(0)}});
}

// The limit is inclusive: 32 groups are written, and a 33rd is refused.
TEST_F(NSVCSave, FavoriteGroupLimit) {
  open({.favoriteGroups = 32});
  auto built = build();
  ASSERT_TRUE(built) << built.error().message;
  EXPECT_EQ(fx::rows(output, "SELECT COUNT(*) FROM _favName"), Rows{{integer(32)}});
  request.favorites.push_back({});
  built = build();
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, "NSVC supports no more than 32 favorite groups");
}

// SQLite creates sqlite_sequence only when a table uses AUTOINCREMENT. Without it the save fails
// at that step, and the rename must not survive: the output holds the same rows as the original.
TEST_F(NSVCSave, WithoutSequenceTableRollsBack) {
  open({.autoincrement = false});
  request.satellites[0].name = "Renamed";
  auto built = build();
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, "SQLite command failed: no such table: sqlite_sequence");
  for (const char* name : {"_satInfo", "_tpInfo", "_svcInfo", "_favName", "_lnbInfo"}) EXPECT_EQ(after(name), before(name)) << name;
}

TEST_F(NSVCSave, RefusesRequestsItCannotWrite) {
  open();
  struct Case {
    std::function<void(NSVCSaveRequest&)> change;
    std::string message;
  };
  const Case cases[] = {
      {[](auto& r) { r.satellites.clear(); }, "NSVC export requires at least one satellite"},
      {[](auto& r) { r.satellites[1].clientKey = " \t"; }, "NSVC satellite key is missing"},
      {[](auto& r) { r.transponders[2].satelliteKey = "sat-9"; }, "NSVC transponder references an unknown satellite"},
      {[](auto& r) {
         r.services[1].transponderKey = "tp-9";
         r.services[1].name = "Say \"hi\"\n";
       },
       "NSVC channel \"Say \\\"hi\\\"\\n\" references an unknown transponder"},
  };
  for (const auto& c : cases) {
    // Each case starts from the unchanged request; otherwise the first error, the missing
    // satellites, would still be there in the later cases.
    NSVCSaveRequest saved = request;
    c.change(request);
    auto built = build();
    ASSERT_FALSE(built) << c.message;
    EXPECT_EQ(built.error().message, c.message);
    EXPECT_EQ(after("_svcInfo"), before("_svcInfo"));  // nothing was written
    request = saved;
  }
  auto missing = buildNSVCFile(nullptr, output.string(), request);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "NSVC session is missing");
}

TEST(NSVCSaveRequestDecoding, ReadsKeysWithoutCaseAndRefusesWrongTypes) {
  // A null entry yields a satellite with default fields, and unknown keys are skipped, here even
  // one that holds an array.
  auto ok = decodeNSVCSaveRequest(R"({"TOKEN":"t","Satellites":[{"Client_Key":"a","original_id":-3,"extra":[1]},null],
                                      "services":[{"favorite_index":-2147483648,"name":"x","NAME":"y"}],"unknown":1})");
  ASSERT_TRUE(ok) << ok.error().message;
  EXPECT_EQ(ok->token, "t");
  ASSERT_EQ(ok->satellites.size(), 2u);
  EXPECT_EQ(ok->satellites[0].clientKey, "a");
  EXPECT_EQ(ok->satellites[0].originalId, -3);
  EXPECT_EQ(ok->satellites[1].clientKey, "");
  EXPECT_EQ(ok->services[0].favoriteIndex, -2147483648LL);
  EXPECT_EQ(ok->services[0].name, "y");  // the later key wins

  // An empty body is an empty request and not an error; the save handler then refuses it for its
  // token.
  auto empty = decodeNSVCSaveRequest("");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->token.empty());

  // Numbers must be whole and fit a signed 64-bit integer: 1.5 is refused, and so is
  // 18446744073709551615, which is 2^64 - 1. A number in quotes is not converted.
  for (const char* bad : {"[]", "{", R"({"token":5})", R"({"satellites":{}})", R"({"satellites":[5]})",
                          R"({"satellites":[{"angle":"1"}]})", R"({"satellites":[{"angle":1.5}]})",
                          R"({"services":[{"lcn":18446744073709551615}]})", R"({"favorites":[{"name":3}]})"})
    EXPECT_FALSE(decodeNSVCSaveRequest(bad)) << bad;
}
