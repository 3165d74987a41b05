// NSVC databases built with the sqlite3 program, readers of stored bytes and a ready page.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { installModules } from "../support/page_modules.mjs";

const COLUMNS = {
  _satInfo:
    "id INTEGER PRIMARY KEY, sat_id_number INTEGER, sat_name TEXT, sat_angle INTEGER, sat_lnbidx_1st_tuner INTEGER, sat_lnbidx_2nd_tuner INTEGER, sat_is_modified INTEGER, sat_sort_num INTEGER, sat_is_hide INTEGER, sat_is_used INTEGER, sat_reserved1 INTEGER, sat_reserved2 INTEGER",
  _tpInfo:
    "id INTEGER PRIMARY KEY, tp_sat_index INTEGER, tp_ts_id INTEGER, tp_org_network_id INTEGER, tp_network_id INTEGER, tp_bouquet_id INTEGER, tp_frequency INTEGER, tp_symbol_rate INTEGER, tp_polar_qam INTEGER, tp_used INTEGER, tp_channel_number INTEGER, tp_channel_index INTEGER, tp_name TEXT, tp_gmt_time INTEGER, tp_calibrate_tick INTEGER, tp_calibrate INTEGER, tp_is_ota INTEGER",
  _svcInfo:
    "id INTEGER PRIMARY KEY AUTOINCREMENT, svc_idx INTEGER, svc_type INTEGER, svc_tp_index INTEGER, svc_id INTEGER, svc_bouquet_id INTEGER, svc_name TEXT, svc_lcn INTEGER, svc_pmt_pid INTEGER, svc_pcr_pid INTEGER, svc_video_pid INTEGER, svc_audio_pid INTEGER, svc_subtitle_pid INTEGER, svc_audio_auto INTEGER, svc_cas_system INTEGER, svc_sound_mode INTEGER, svc_sound_level INTEGER, svc_is_ac3 INTEGER, svc_is_skip INTEGER, svc_is_cas INTEGER, svc_is_lock INTEGER, svc_is_renamed INTEGER, svc_is_used_lcn INTEGER, svc_is_hd INTEGER, svc_is_hbbtv INTEGER, svc_video_stream_type INTEGER, svc_audio_stream_type INTEGER, svc_match_tuner INTEGER, svc_ci_slot INTEGER, svc_favorite_index INTEGER, svc_delay_ts INTEGER, svc_url TEXT, svc_provider TEXT, svc_tvgid TEXT, svc_reserved1 INTEGER, svc_reserved2 INTEGER, svc_reserved3 TEXT",
  _favName: "id INTEGER PRIMARY KEY, fav_name TEXT",
  _lnbInfo:
    "id INTEGER PRIMARY KEY, lnb_type INTEGER, lnb_legacy INTEGER, lnb_single_frequency INTEGER, lnb_uni_low_frequency INTEGER, lnb_uni_high_frequency INTEGER, lnb_diseqc10 INTEGER, lnb_diseqc10_2nd INTEGER, lnb_diseqc11 INTEGER, lnb_positioner_index INTEGER, lnb_lnb_power INTEGER, lnb_antenna_12v INTEGER, lnb_22khz INTEGER, lnb_positioner_type INTEGER, lnb_used INTEGER, lnb_unicable_type INTEGER, lnb_unicable_userband INTEGER, lnb_unicable_version INTEGER",
};

export const SCHEMA = Object.entries(COLUMNS)
  .map(([table, columns]) => `CREATE TABLE ${table}(${columns});`)
  .concat("CREATE TABLE receiver_extra(k TEXT, v BLOB);")
  .join("\n");

// A text value stored as TEXT with exactly these bytes (a Buffer, or a string taken as UTF-8).
export function dvb(bytes) {
  return `CAST(X'${Buffer.from(bytes).toString("hex")}' AS TEXT)`;
}

const value = (v) => (typeof v === "number" ? String(v) : v);

export function satRow({ id, name, angle, lnb1 = 0, lnb2 = 0, sort = id, used = 1 }) {
  return `INSERT INTO _satInfo VALUES(${[id, 100 + id, name, angle, lnb1, lnb2, 0, sort, 0, used, 7, 8].map(value)});`;
}

export function tpRow({ id, sat, freq, sr, polar = 0, name = dvb("") }) {
  return `INSERT INTO _tpInfo VALUES(${[id, sat, 1000 + id, 1, 2, 3, freq, sr, polar, 0, 4, 5, name, 6, 7, 8, 0].map(value)});`;
}

export function svcRow({ id, idx, type = 0, tp, sid, name, fav = 0, provider = dvb("") }) {
  const columns = [id, idx, type, tp, sid, 9, name, idx + 1, 100, 101, 102, 103, 104, 1, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 8];
  columns.push(fav, 0, dvb([0x15, 0x68, 0x74, 0x74, 0x70, 0x00]), provider, dvb("tvg." + id), 11, 12, dvb([0x05, 0xe9]));
  return `INSERT INTO _svcInfo VALUES(${columns.map(value)});`;
}

export function lnbRow({ id, low = 9750, high = 10600, diseqc = 0 }) {
  return `INSERT INTO _lnbInfo VALUES(${[id, 1, 0, 5150, low, high, diseqc, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0].map(value)});`;
}

export function favRow(id, name) {
  return `INSERT INTO _favName VALUES(${id}, ${name});`;
}

export function buildDatabase(file, statements) {
  rmSync(file, { force: true });
  execFileSync("sqlite3", [file], { input: [SCHEMA, "BEGIN;", ...statements, "COMMIT;"].join("\n") });
}

// Rows of a query, each a list of the column texts; blobs and texts are best compared as hex().
export function query(file, sql) {
  const out = execFileSync("sqlite3", ["-separator", "|", file, sql], { encoding: "utf8" });
  return out.split("\n").filter(Boolean).map((line) => line.split("|"));
}

// A fresh page once the program's start-up says it is ready.
export async function openReadyPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("statusText")?.textContent.startsWith("Ready"));
  return page;
}

// A ready page with the page's modules at hand (as window.W).
export async function openModulesPage(context, url) {
  const page = await openReadyPage(context, url);
  await installModules(page);
  return page;
}

// A database built before the file's tests in a folder of its own, removed after them; answers its path.
export function useDatabase(name, statements) {
  let dir;
  before(() => {
    dir = mkdtempSync(path.join(tmpdir(), "orv-nsvc-"));
    buildDatabase(path.join(dir, name), statements);
  });
  after(() => {
    if (dir) rmSync(dir, { recursive: true, force: true });
  });
  return () => path.join(dir, name);
}
