/*
 * Merges the page's edits with the database snapshot into complete rows ready to be stored.
 * Satellites are built first, then transponders, then channels, because each level looks up its
 * parent's final id by the client key recorded one level earlier. A row whose original id is in
 * the snapshot starts as a copy, so columns the page does not edit survive; other rows start from
 * defaults. Kept ids stay where possible and the rest continue after the table's largest. The
 * first error ends the build, and no partial result is returned.
 */
#include "nsvc/edited_rows.h"

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/constants.h"
#include "common/trim.h"
#include "nsvc/dvb_text.h"

namespace orv {

namespace {

// Snapshot rows by id, and the largest id (-1 for an empty table).
template <class Row>
class Originals {
 public:
  // Holds pointers into the given vector, which must outlive this object and stay unchanged. When
  // two rows share an id, the later one is found.
  explicit Originals(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
      byId_[row.id] = &row;
      if (row.id > largest_) largest_ = row.id;
    }
  }
  const Row* find(std::int64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  std::int64_t largest() const { return largest_; }

 private:
  std::unordered_map<std::int64_t, const Row*> byId_;
  std::int64_t largest_ = -1;
};

// The id after `largest`, unless the largest id a database can hold is taken already.
Result<std::int64_t> nextId(std::int64_t largest, std::string_view table) {
  // Checked before adding, because signed overflow is undefined. An empty table has -1 as its
  // largest, so its first new id is 0.
  if (largest == std::numeric_limits<std::int64_t>::max())
    return fail("NSVC cannot give a new row of " + std::string(table) + " an id: its largest id is already " +
                std::to_string(largest) + ", the largest possible");
  return largest + 1;
}

// Keeps an original id once; ids below the floor and repeats get the next id after the largest.
class IdAllocator {
 public:
  IdAllocator(std::string_view table, std::int64_t floor, std::int64_t largest)
      : table_(table), floor_(floor), largest_(largest) {}
  // The first row to ask for an id keeps it, so request order matters. With floor 0 and largest 7,
  // the originals 5, 5, -1 receive 5, 8, 9.
  Result<std::int64_t> give(std::int64_t original) {
    std::int64_t id = original;
    if (original < floor_ || used_.contains(original)) {
      auto next = nextId(largest_, table_);
      if (!next) return next;
      // Raising the largest here makes the next new id follow this one.
      id = largest_ = *next;
    }
    used_.insert(id);
    return id;
  }
  std::int64_t largest() const { return largest_; }

 private:
  std::string_view table_;
  std::int64_t floor_, largest_;
  std::unordered_set<std::int64_t> used_;
};

// Finds or makes the LNB row for a satellite's settings; equal settings share one new row.
class LnbResolver {
 public:
  // largest_ is read from originals_, so originals_ must be declared before it: members are
  // initialized in declaration order.
  LnbResolver(const std::vector<LnbRow>& rows, std::vector<LnbRow>& created)
      : originals_(rows), largest_(originals_.largest()), created_(created) {}

  // The original row is reused only when all three settings still match it. Otherwise a new row is
  // made and the original stays untouched, since other satellites may share it.
  Result<std::int64_t> resolve(std::int64_t originalId, std::int64_t low, std::int64_t high, std::int64_t diseqc) {
    const LnbRow* original = originals_.find(originalId);
    if (original && original->lowFrequency == low && original->highFrequency == high && original->diseqc10 == diseqc)
      return originalId;
    // The original id is part of the key because a new row copies its remaining columns from that
    // original. Two satellites that change LNB 3 to the same values share a row; one coming from
    // LNB 4 gets another.
    std::string key = std::to_string(originalId) + "/" + std::to_string(low) + "/" + std::to_string(high) + "/" +
                      std::to_string(diseqc);
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    auto id = nextId(largest_, "_lnbInfo");
    if (!id) return id;
    // Columns that are not edited come from the original, or from the template when the id is
    // unknown.
    LnbRow row = original ? *original : newLnbTemplate();
    row.id = largest_ = *id;
    row.lowFrequency = low;
    row.highFrequency = high;
    row.diseqc10 = diseqc;
    row.used = 1;
    created_.push_back(row);
    made_.emplace(std::move(key), row.id);
    return row.id;
  }

 private:
  // resolve overwrites both band frequencies and the DiSEqC value, so only the other values here
  // reach a stored row.
  static LnbRow newLnbTemplate() {
    LnbRow row;
    row.type = 1;
    row.singleFrequency = 5150;
    row.lowFrequency = 9750;
    row.highFrequency = 10600;
    row.lnbPower = 1;
    row.used = 1;
    return row;
  }

  Originals<LnbRow> originals_;
  std::int64_t largest_;
  // The caller's vector: new rows appear in it as they are resolved.
  std::vector<LnbRow>& created_;
  std::map<std::string, std::int64_t> made_;
};

// A text in double quotes with control characters escaped, for messages.
std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      // Each continue goes to the next character of the loop, past the numeric escapes after the
      // switch.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
      default: break;
    }
    char buf[8];
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The stored bytes follow the edit; an unchanged text keeps its original bytes.
void setText(NSVCText& text, const std::string& newText) {
  // The bytes must be made before display changes; otherwise the comparison inside would find
  // every text unchanged and keep the old bytes.
  text.raw = editedNSVCBytes(text.display, text.raw, newText);
  text.display = newText;
}

// Ids of the rows made so far, by the client key the request names them with.
using IdsByKey = std::unordered_map<std::string, std::int64_t>;

// Satellites in the order of the request, each with its LNB; their ids go under their keys.
Result<void> buildSatellites(const NSVCSnapshot& snap, const NSVCSaveRequest& req, NSVCEditedRows& out,
                             IdsByKey& satByKey) {
  Originals<SatRow> sats(snap.satellites);
  IdAllocator satIds("_satInfo", 0, sats.largest());
  LnbResolver lnbs(snap.lnbs, out.newLnbs);
  out.satellites.reserve(req.satellites.size());
  for (std::size_t p = 0; p < req.satellites.size(); ++p) {
    const auto& edit = req.satellites[p];
    if (trimSpace(edit.clientKey).empty()) return fail("NSVC satellite key is missing");
    auto given = satIds.give(edit.originalId);
    if (!given) return std::unexpected(given.error());
    std::int64_t id = *given;
    // Transponders refer to their satellite by this key, since its id may differ from the original
    // one.
    satByKey[edit.clientKey] = id;
    // Looked up by the original id, not the given one, so a repeated satellite still copies its
    // source's columns under a new id.
    const SatRow* original = sats.find(edit.originalId);
    SatRow row;
    if (original) {
      row = *original;
    } else {
      // Only a row without an original takes its number from the new id; a copied row keeps the
      // number it had.
      row.idNumber = id;
      row.used = 1;
    }
    row.id = id;
    setText(row.name, edit.name);
    row.angle = edit.angle;
    // The position in the request becomes the stored order, counted from 0.
    row.sortNum = static_cast<std::int64_t>(p);
    row.used = edit.selected;
    row.modified = 1;
    auto lnb = lnbs.resolve(edit.originalLnb1, edit.lnb1, edit.lnb2, edit.diseqc);
    if (!lnb) return std::unexpected(lnb.error());
    row.lnb1 = *lnb;
    // A negative value means the request names no second LNB, and the row keeps what it already
    // has.
    if (edit.originalLnb2 >= 0) row.lnb2 = edit.originalLnb2;
    out.satellites.push_back(std::move(row));
  }
  return {};
}

// Transponders under the satellites made before; their ids go under their keys.
Result<void> buildTransponders(const NSVCSnapshot& snap, const NSVCSaveRequest& req, const IdsByKey& satByKey,
                               NSVCEditedRows& out, IdsByKey& tpByKey) {
  Originals<TpRow> tps(snap.transponders);
  IdAllocator tpIds("_tpInfo", 0, tps.largest());
  out.transponders.reserve(req.transponders.size());
  for (const auto& edit : req.transponders) {
    auto sat = satByKey.find(edit.satelliteKey);
    // A transponder without a known parent ends the whole build rather than being left out.
    if (sat == satByKey.end()) return fail("NSVC transponder references an unknown satellite");
    auto given = tpIds.give(edit.originalId);
    if (!given) return std::unexpected(given.error());
    std::int64_t id = *given;
    tpByKey[edit.clientKey] = id;
    const TpRow* original = tps.find(edit.originalId);
    // A repeated original id finds the same source row again, so the copy differs only in its new
    // id and the edited columns.
    TpRow row = original ? *original : TpRow{};
    row.id = id;
    row.satelliteId = sat->second;
    row.frequency = edit.frequency;
    row.symbolRate = edit.symbolRate;
    row.polarQam = edit.polarQam;
    row.used = 1;
    setText(row.name, edit.name);
    out.transponders.push_back(std::move(row));
  }
  return {};
}

// Channels under the transponders made before, numbered in order within each type.
Result<void> buildServices(const NSVCSnapshot& snap, const NSVCSaveRequest& req, const IdsByKey& tpByKey,
                           NSVCEditedRows& out) {
  Originals<SvcRow> svcs(snap.services);
  // The floor is 1 here, so an original id of 0 is not kept, unlike for satellites and
  // transponders.
  IdAllocator svcIds("_svcInfo", 1, svcs.largest());
  std::map<std::int64_t, std::int64_t> countByType;
  out.services.reserve(req.services.size());
  for (const auto& edit : req.services) {
    auto tp = tpByKey.find(edit.transponderKey);
    // The name comes from the request and may hold quotes or control characters, so it is escaped
    // for the message.
    if (tp == tpByKey.end()) return fail("NSVC channel " + quotedText(edit.name) + " references an unknown transponder");
    auto given = svcIds.give(edit.originalId);
    if (!given) return std::unexpected(given.error());
    std::int64_t id = *given;
    const SvcRow* original = svcs.find(edit.originalId);
    SvcRow row;
    if (original) {
      row = *original;
    } else {
      // Starting values for a channel that is not in the snapshot; a known one keeps its own, as
      // the request does not edit these columns.
      row.audioAuto = 1;
      row.matchTuner = 3;
      row.ciSlot = 8;
    }
    row.id = id;
    // A type's counter starts at 0 on first use. Channels of types 1, 2, 1 in that order get the
    // indexes 0, 0, 1.
    row.index = countByType[edit.type]++;
    row.type = edit.type;
    row.transponderId = tp->second;
    row.serviceId = edit.serviceId;
    row.lcn = edit.lcn;
    row.pmtPid = edit.pmtPid;
    row.pcrPid = edit.pcrPid;
    row.videoPid = edit.videoPid;
    row.audioPid = edit.audioPid;
    row.subtitlePid = edit.subtitlePid;
    row.casSystem = edit.casSystem;
    row.isSkip = edit.isSkip;
    row.isCas = edit.isCas;
    row.isLock = edit.isLock;
    row.isHd = edit.isHd;
    row.videoStreamType = edit.videoStreamType;
    row.audioStreamType = edit.audioStreamType;
    row.favoriteIndex = edit.favoriteIndex;
    setText(row.name, edit.name);
    setText(row.provider, edit.provider);
    out.services.push_back(std::move(row));
  }
  // Read after the loop, so it covers the snapshot's largest id and the new ids given since.
  out.largestServiceId = svcIds.largest();
  return {};
}

// Favourite groups numbered in the order of the request; a kept group keeps its stored name bytes.
void buildFavorites(const NSVCSnapshot& snap, const NSVCSaveRequest& req, NSVCEditedRows& out) {
  Originals<FavRow> favs(snap.favorites);
  out.favorites.reserve(req.favorites.size());
  for (std::size_t p = 0; p < req.favorites.size(); ++p) {
    const auto& edit = req.favorites[p];
    // The original id serves only to find the old name; the stored id is the new position. Groups
    // 2 and 0, sent in that order, become 0 and 1.
    const FavRow* original = favs.find(edit.originalId);
    FavRow row;
    row.id = static_cast<std::int64_t>(p);
    // The old name is copied with its bytes first, so that setText can compare against it and keep
    // them. A new group starts with both empty.
    row.name = original ? original->name : NSVCText{};
    setText(row.name, edit.name);
    out.favorites.push_back(std::move(row));
  }
}

}  // namespace

Result<NSVCEditedRows> buildEditedNSVCRows(const NSVCSnapshot& snap, const NSVCSaveRequest& req) {
  // Both limits are checked before any row is built.
  if (req.satellites.empty()) return fail("NSVC export requires at least one satellite");
  if (req.favorites.size() > kNSVCMaxFavoriteGroups) return fail("NSVC supports no more than 32 favorite groups");

  NSVCEditedRows out;
  IdsByKey satByKey, tpByKey;
  // This order is required: satellites fill the keys that transponders look up, and transponders
  // fill those for channels. Favorites depend on neither and cannot fail.
  if (auto built = buildSatellites(snap, req, out, satByKey); !built) return std::unexpected(built.error());
  if (auto built = buildTransponders(snap, req, satByKey, out, tpByKey); !built) return std::unexpected(built.error());
  if (auto built = buildServices(snap, req, tpByKey, out); !built) return std::unexpected(built.error());
  buildFavorites(snap, req, out);
  return out;
}

}  // namespace orv
