-- A small NSVC channel list: the start of the NSVC open target's corpus (small pages keep it short).
PRAGMA page_size=512;
CREATE TABLE _satInfo(id INTEGER PRIMARY KEY, sat_id_number, sat_name TEXT, sat_angle, sat_lnbidx_1st_tuner,
  sat_lnbidx_2nd_tuner, sat_is_modified, sat_sort_num, sat_is_hide, sat_is_used, sat_reserved1, sat_reserved2);
CREATE TABLE _tpInfo(id INTEGER PRIMARY KEY, tp_sat_index, tp_ts_id, tp_org_network_id, tp_network_id, tp_bouquet_id,
  tp_frequency, tp_symbol_rate, tp_polar_qam, tp_used, tp_channel_number, tp_channel_index, tp_name TEXT, tp_gmt_time,
  tp_calibrate_tick, tp_calibrate, tp_is_ota);
CREATE TABLE _svcInfo(id INTEGER PRIMARY KEY AUTOINCREMENT, svc_idx, svc_type, svc_tp_index, svc_id, svc_bouquet_id,
  svc_name TEXT, svc_lcn, svc_pmt_pid, svc_pcr_pid, svc_video_pid, svc_audio_pid, svc_subtitle_pid, svc_audio_auto,
  svc_cas_system, svc_sound_mode, svc_sound_level, svc_is_ac3, svc_is_skip, svc_is_cas, svc_is_lock, svc_is_renamed,
  svc_is_used_lcn, svc_is_hd, svc_is_hbbtv, svc_video_stream_type, svc_audio_stream_type, svc_match_tuner,
  svc_ci_slot, svc_favorite_index, svc_delay_ts, svc_url TEXT, svc_provider TEXT, svc_tvgid TEXT, svc_reserved1,
  svc_reserved2, svc_reserved3 TEXT);
CREATE TABLE _favName(id INTEGER PRIMARY KEY, fav_name TEXT);
CREATE TABLE _lnbInfo(id INTEGER PRIMARY KEY, lnb_type, lnb_legacy, lnb_single_frequency, lnb_uni_low_frequency,
  lnb_uni_high_frequency, lnb_diseqc10, lnb_diseqc10_2nd, lnb_diseqc11, lnb_positioner_index, lnb_lnb_power,
  lnb_antenna_12v, lnb_22khz, lnb_positioner_type, lnb_used, lnb_unicable_type, lnb_unicable_userband,
  lnb_unicable_version);
INSERT INTO _satInfo VALUES(0, 101, x'05417374726124', 192, 0, 0, 0, 1, 0, 1, 0, 0);
INSERT INTO _tpInfo VALUES(0, 0, 1, 2, 3, 4, 11362, 22000, 0, 1, 0, 0, x'100005545041', 0, 0, 0, 0);
INSERT INTO _svcInfo VALUES(1, 0, 0, 0, 101, 901, x'15446173204572737465', 1, 201, 301, 401, 501, 601, 0, 0, 2, 3,
  1, 0, 0, 0, 0, 1, 1, 0, 27, 4, 1, 0, 1, 0, 'http://x/1', x'11004100e9000000', x'0102', 0, 0, 'r3');
INSERT INTO _favName VALUES(0, 'News'), (1, x'05c4');
INSERT INTO _lnbInfo VALUES(0, 1, 0, 5150, 9750, 10600, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
