#pragma once
// The five tables that an NSVC database must hold, as rows in memory and as column lists.
// One column list per table drives the SELECT, the snapshot members and the INSERT.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// One text column: the bytes exactly as stored and their decoded form.
struct NSVCText {
  std::string display;
  std::string raw;
};

struct SatRow {
  std::int64_t id = 0, idNumber = 0;
  NSVCText name;
  std::int64_t angle = 0, lnb1 = 0, lnb2 = 0, modified = 0, sortNum = 0, hidden = 0, used = 0, reserved1 = 0,
               reserved2 = 0;
};

struct TpRow {
  std::int64_t id = 0, satelliteId = 0, tsId = 0, originalNetworkId = 0, networkId = 0, bouquetId = 0,
               frequency = 0, symbolRate = 0, polarQam = 0, used = 0, channelNumber = 0, channelIndex = 0;
  NSVCText name;
  std::int64_t gmtTime = 0, calibrateTick = 0, calibrate = 0, isOta = 0;
};

struct SvcRow {
  std::int64_t id = 0, index = 0, type = 0, transponderId = 0, serviceId = 0, bouquetId = 0;
  NSVCText name;
  std::int64_t lcn = 0, pmtPid = 0, pcrPid = 0, videoPid = 0, audioPid = 0, subtitlePid = 0, audioAuto = 0,
               casSystem = 0, soundMode = 0, soundLevel = 0, isAc3 = 0, isSkip = 0, isCas = 0, isLock = 0,
               isRenamed = 0, isUsedLcn = 0, isHd = 0, isHbbtv = 0, videoStreamType = 0, audioStreamType = 0,
               matchTuner = 0, ciSlot = 0, favoriteIndex = 0, delayTs = 0;
  NSVCText url, provider, tvgid;
  std::int64_t reserved1 = 0, reserved2 = 0;
  NSVCText reserved3;
};

struct FavRow {
  std::int64_t id = 0;
  NSVCText name;
};

struct LnbRow {
  std::int64_t id = 0, type = 0, legacy = 0, singleFrequency = 0, lowFrequency = 0, highFrequency = 0,
               diseqc10 = 0, diseqc10Second = 0, diseqc11 = 0, positionerIndex = 0, lnbPower = 0, antenna12v = 0,
               tone22khz = 0, positionerType = 0, used = 0, unicableType = 0, unicableUserband = 0,
               unicableVersion = 0;
};

template <class Row>
struct NSVCColumn {
  std::string_view column;  // in the database
  std::string_view member;  // in the snapshot JSON
  std::variant<std::int64_t Row::*, NSVCText Row::*> field;
};

template <class Row>
struct NSVCTable {
  std::string_view name;
  std::string_view orderBy;
  std::span<const NSVCColumn<Row>> columns;
};

const NSVCTable<SatRow>& satTable();
const NSVCTable<TpRow>& tpTable();
const NSVCTable<SvcRow>& svcTable();
const NSVCTable<FavRow>& favTable();
const NSVCTable<LnbRow>& lnbTable();

// "SELECT <columns> FROM <table> ORDER BY <order>"
template <class Row>
std::string selectStatement(const NSVCTable<Row>& table) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i) sql += ',';
    sql += table.columns[i].column;
  }
  return sql + " FROM " + std::string(table.name) + " ORDER BY " + std::string(table.orderBy);
}

// "INSERT INTO <table>(<columns>) VALUES(?,…)"
template <class Row>
std::string insertStatement(const NSVCTable<Row>& table) {
  std::string sql = "INSERT INTO " + std::string(table.name) + "(";
  std::string marks;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i) {
      sql += ',';
      marks += ',';
    }
    sql += table.columns[i].column;
    marks += '?';
  }
  return sql + ") VALUES(" + marks + ")";
}

}  // namespace orv
