/*
 * Describes each NSVC table once: its name, its row order, and the columns that pair a database
 * column and a JSON member with a field of the row struct. selectStatement and insertStatement
 * turn a description into SQL, so entry i is result column i of the SELECT and placeholder i + 1
 * of the INSERT. The descriptions are function-local statics, built once and shared, so the
 * returned references stay valid for the whole run.
 */
#include "nsvc/tables.h"

namespace orv {

const NSVCTable<SatRow>& satTable() {
  using R = SatRow;
  // Column names go into the SQL unquoted, so they must be plain identifiers. A listed column that
  // the database lacks makes the SELECT fail when it is prepared.
  static const NSVCColumn<R> columns[] = {
      {"id", "id", &R::id},
      {"sat_id_number", "sat_id_number", &R::idNumber},
      {"sat_name", "name", &R::name},
      {"sat_angle", "angle", &R::angle},
      {"sat_lnbidx_1st_tuner", "lnb1", &R::lnb1},
      {"sat_lnbidx_2nd_tuner", "lnb2", &R::lnb2},
      {"sat_is_modified", "modified", &R::modified},
      {"sat_sort_num", "sort_num", &R::sortNum},
      {"sat_is_hide", "hidden", &R::hidden},
      {"sat_is_used", "used", &R::used},
      {"sat_reserved1", "reserved1", &R::reserved1},
      {"sat_reserved2", "reserved2", &R::reserved2},
  };
  // The table holds a span over the array, not a copy, so the array must be static too. Ties in
  // sat_sort_num are settled by id: (2, id 1), (1, id 5), (1, id 3) come out as ids 3, 5, 1.
  static const NSVCTable<R> table{"_satInfo", "sat_sort_num,id", columns};
  return table;
}

const NSVCTable<TpRow>& tpTable() {
  using R = TpRow;
  // Member names need not follow column names: tp_sat_index becomes satellite_id and fills
  // satelliteId. Changing the second string leaves the SQL as it is.
  static const NSVCColumn<R> columns[] = {
      {"id", "id", &R::id},
      {"tp_sat_index", "satellite_id", &R::satelliteId},
      {"tp_ts_id", "ts_id", &R::tsId},
      {"tp_org_network_id", "original_network_id", &R::originalNetworkId},
      {"tp_network_id", "network_id", &R::networkId},
      {"tp_bouquet_id", "bouquet_id", &R::bouquetId},
      {"tp_frequency", "frequency", &R::frequency},
      {"tp_symbol_rate", "symbol_rate", &R::symbolRate},
      {"tp_polar_qam", "polar_qam", &R::polarQam},
      {"tp_used", "used", &R::used},
      {"tp_channel_number", "channel_number", &R::channelNumber},
      {"tp_channel_index", "channel_index", &R::channelIndex},
      {"tp_name", "name", &R::name},
      {"tp_gmt_time", "gmt_time", &R::gmtTime},
      {"tp_calibrate_tick", "calibrate_tick", &R::calibrateTick},
      {"tp_calibrate", "calibrate", &R::calibrate},
      {"tp_is_ota", "is_ota", &R::isOta},
  };
  static const NSVCTable<R> table{"_tpInfo", "id", columns};
  return table;
}

const NSVCTable<SvcRow>& svcTable() {
  using R = SvcRow;
  // The field's type alone tells text from integer: svc_reserved1 and svc_reserved2 are integers,
  // while svc_reserved3 is text. Reordering entries shifts the SELECT and INSERT positions
  // together, so code that reads or binds by position must follow this list.
  static const NSVCColumn<R> columns[] = {
      {"id", "id", &R::id},
      {"svc_idx", "index", &R::index},
      {"svc_type", "type", &R::type},
      {"svc_tp_index", "transponder_id", &R::transponderId},
      {"svc_id", "service_id", &R::serviceId},
      {"svc_bouquet_id", "bouquet_id", &R::bouquetId},
      {"svc_name", "name", &R::name},
      {"svc_lcn", "lcn", &R::lcn},
      {"svc_pmt_pid", "pmt_pid", &R::pmtPid},
      {"svc_pcr_pid", "pcr_pid", &R::pcrPid},
      {"svc_video_pid", "video_pid", &R::videoPid},
      {"svc_audio_pid", "audio_pid", &R::audioPid},
      {"svc_subtitle_pid", "subtitle_pid", &R::subtitlePid},
      {"svc_audio_auto", "audio_auto", &R::audioAuto},
      {"svc_cas_system", "cas_system", &R::casSystem},
      {"svc_sound_mode", "sound_mode", &R::soundMode},
      {"svc_sound_level", "sound_level", &R::soundLevel},
      {"svc_is_ac3", "is_ac3", &R::isAc3},
      {"svc_is_skip", "is_skip", &R::isSkip},
      {"svc_is_cas", "is_cas", &R::isCas},
      {"svc_is_lock", "is_lock", &R::isLock},
      {"svc_is_renamed", "is_renamed", &R::isRenamed},
      {"svc_is_used_lcn", "is_used_lcn", &R::isUsedLcn},
      {"svc_is_hd", "is_hd", &R::isHd},
      {"svc_is_hbbtv", "is_hbbtv", &R::isHbbtv},
      {"svc_video_stream_type", "video_stream_type", &R::videoStreamType},
      {"svc_audio_stream_type", "audio_stream_type", &R::audioStreamType},
      {"svc_match_tuner", "match_tuner", &R::matchTuner},
      {"svc_ci_slot", "ci_slot", &R::ciSlot},
      {"svc_favorite_index", "favorite_index", &R::favoriteIndex},
      {"svc_delay_ts", "delay_ts", &R::delayTs},
      {"svc_url", "url", &R::url},
      {"svc_provider", "provider", &R::provider},
      {"svc_tvgid", "tvgid", &R::tvgid},
      {"svc_reserved1", "reserved1", &R::reserved1},
      {"svc_reserved2", "reserved2", &R::reserved2},
      {"svc_reserved3", "reserved3", &R::reserved3},
  };
  // Services are grouped by type, then ordered by index, with id settling equal pairs: type 2,
  // index 1 comes after type 1, index 9.
  static const NSVCTable<R> table{"_svcInfo", "svc_type,svc_idx,id", columns};
  return table;
}

const NSVCTable<FavRow>& favTable() {
  using R = FavRow;
  // This list yields "SELECT id,fav_name FROM _favName ORDER BY id" and "INSERT INTO
  // _favName(id,fav_name) VALUES(?,?)".
  static const NSVCColumn<R> columns[] = {
      {"id", "id", &R::id},
      {"fav_name", "name", &R::name},
  };
  static const NSVCTable<R> table{"_favName", "id", columns};
  return table;
}

const NSVCTable<LnbRow>& lnbTable() {
  using R = LnbRow;
  // Every entry here is an integer, so an LnbRow holds no text. A new column needs a field in the
  // row struct as well as an entry here.
  static const NSVCColumn<R> columns[] = {
      {"id", "id", &R::id},
      {"lnb_type", "type", &R::type},
      {"lnb_legacy", "legacy", &R::legacy},
      {"lnb_single_frequency", "single_frequency", &R::singleFrequency},
      {"lnb_uni_low_frequency", "low_frequency", &R::lowFrequency},
      {"lnb_uni_high_frequency", "high_frequency", &R::highFrequency},
      {"lnb_diseqc10", "diseqc10", &R::diseqc10},
      {"lnb_diseqc10_2nd", "diseqc10_second", &R::diseqc10Second},
      {"lnb_diseqc11", "diseqc11", &R::diseqc11},
      {"lnb_positioner_index", "positioner_index", &R::positionerIndex},
      {"lnb_lnb_power", "lnb_power", &R::lnbPower},
      {"lnb_antenna_12v", "antenna_12v", &R::antenna12v},
      {"lnb_22khz", "tone_22khz", &R::tone22khz},
      {"lnb_positioner_type", "positioner_type", &R::positionerType},
      {"lnb_used", "used", &R::used},
      {"lnb_unicable_type", "unicable_type", &R::unicableType},
      {"lnb_unicable_userband", "unicable_userband", &R::unicableUserband},
      {"lnb_unicable_version", "unicable_version", &R::unicableVersion},
  };
  static const NSVCTable<R> table{"_lnbInfo", "id", columns};
  return table;
}

}  // namespace orv
