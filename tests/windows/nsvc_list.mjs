// A small NSVC database for the Windows service, and the save request the page sends for it after a
// rename of its first service.
import { buildDatabase, dvb, favRow, lnbRow, satRow, svcRow, tpRow } from "../e2e/nsvc_fixture.mjs";

export function writeNsvcList(file) {
  buildDatabase(file, [
    lnbRow({ id: 1 }),
    satRow({ id: 1, name: dvb("Astra 19.2E"), angle: 192, lnb1: 1 }),
    tpRow({ id: 1, sat: 1, freq: 11362, sr: 22000 }),
    svcRow({ id: 1, idx: 0, tp: 1, sid: 101, name: dvb("Das Erste"), fav: 1 }),
    svcRow({ id: 2, idx: 1, tp: 1, sid: 102, name: dvb("ZDF") }),
    favRow(1, dvb("News")),
  ]);
}

const SERVICE_MEMBERS = ["service_id", "lcn", "pmt_pid", "pcr_pid", "video_pid", "audio_pid", "subtitle_pid", "cas_system", "is_skip",
  "is_cas", "is_lock", "is_hd", "video_stream_type", "audio_stream_type", "favorite_index"];

// Every row as opened, the first service named `firstName`.
export function renamedSaveRequest(opened, firstName) {
  const snap = opened.snapshot;
  const rows = (list) => list ?? [];
  const lnbOf = (id) => rows(snap.lnbs).find((l) => l.id === id) ?? { low_frequency: 0, high_frequency: 0, diseqc10: 0 };
  return {
    token: opened.token,
    name: opened.name,
    satellites: rows(snap.satellites).map((s) => ({
      client_key: `sat-${s.id}`, original_id: s.id, name: s.name.display, angle: s.angle, selected: s.used,
      lnb1: lnbOf(s.lnb1).low_frequency, lnb2: lnbOf(s.lnb1).high_frequency, diseqc: lnbOf(s.lnb1).diseqc10,
      original_lnb1: s.lnb1, original_lnb2: s.lnb2,
    })),
    transponders: rows(snap.transponders).map((t) => ({
      client_key: `tp-${t.id}`, original_id: t.id, satellite_key: `sat-${t.satellite_id}`, frequency: t.frequency,
      symbol_rate: t.symbol_rate, polar_qam: t.polar_qam, name: t.name.display,
    })),
    services: rows(snap.services).map((v, i) => ({
      client_key: `svc-${v.id}`, original_id: v.id, type: v.type, transponder_key: `tp-${v.transponder_id}`,
      name: i === 0 ? firstName : v.name.display, provider: v.provider.display,
      ...Object.fromEntries(SERVICE_MEMBERS.map((m) => [m, v[m]])),
    })),
    favorites: rows(snap.favorites).map((f) => ({ original_id: f.id, name: f.name.display })),
  };
}
