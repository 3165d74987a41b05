// Velmora XML pairs of realistic shape for the benchmarks: satellites with transponders, channels with
// all 36 attributes, Latin, Arabic and emoji names, favourites in several groups.
// `node bench/xml/generate.mjs 20000 out/` writes channel_list.xml and fav_list.xml.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const DECLARATION = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>";
const SYMBOL_RATES = ["22000", "27500", "29900", "30000", "27000", "23000"];
const LATIN = ["News", "Sport", "Movies", "Kids", "Music", "Docu", "Travel", "Cinema", "World", "Arena", "Family", "Nature"];
const ARABIC = ["قناة الأخبار", "الرياضية", "أفلام", "أطفال", "موسيقى", "الوثائقية", "سينما", "العائلة", "دراما", "القرآن الكريم"];
const EMOJI = ["🎬", "⚽", "📺", "🎵", "👶", "🌍", "📚", "🕌", "⭐", "🇹🇷", "🇸🇦", "🇩🇪"];
const GROUPS = ["News", "Sport", "Movies", "Kids", "Music", "Arabic", "Documentary", "Radio", "HD", "Family", "Religion", "Travel"];
const LANGUAGES = ["tur", "ara", "eng", "deu", "fra", "ita"];

// A small seeded generator, so every run measures the same lists.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const escapeAttr = (v) => String(v).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;");
const element = (indent, tag, attrs, inner) => {
  const open = `${indent}<${tag}${attrs.map(([k, v]) => ` ${k}="${escapeAttr(v)}"`).join("")}`;
  return inner === undefined ? `${open} />` : `${open}>\n${inner}\n${indent}</${tag}>`;
};

function angleText(tenths) {
  return tenths <= 1800 ? `${(tenths / 10).toFixed(1)}E` : `${((3600 - tenths) / 10).toFixed(1)}W`;
}

function makeSatellites(count, rnd) {
  const satCount = Math.min(90, 10 + Math.round(count / 1000));
  const perTp = 8;
  const tpsPerSat = Math.max(4, Math.ceil(count / (satCount * perTp)));
  return Array.from({ length: satCount }, (_, s) => {
    const tenths = (3300 + s * 37) % 3600;
    const tps = Array.from({ length: tpsPerSat }, (_, t) => ({
      freq: String(10714 + t * 19 + Math.floor(rnd() * 3)),
      symbolrate: SYMBOL_RATES[Math.floor(rnd() * SYMBOL_RATES.length)],
      polar: rnd() < 0.5 ? "H" : "V",
      fec: ["3/4", "2/3", "5/6", "Auto"][t % 4],
    }));
    return { name: `${EMOJI[s % EMOJI.length]} Sat ${angleText(tenths)}`, angle: angleText(tenths), tps };
  });
}

function channelName(i, rnd) {
  const pick = (list) => list[Math.floor(rnd() * list.length)];
  const kind = i % 10;
  if (kind < 6) return `${pick(LATIN)} ${1 + (i % 97)}${rnd() < 0.3 ? " HD" : ""}`;
  if (kind < 9) return `${pick(ARABIC)} ${1 + (i % 53)}`;
  return `${pick(EMOJI)} ${pick(LATIN)} ${pick(EMOJI)}`;
}

function channelAttrs(service, fav) {
  const { sat, tp } = service;
  return [
    ["name", service.name], ["HD", service.hd ? "1" : "0"], ["locked", "0"], ["tuner_id", "0"],
    ["service_id", String(service.sid)], ["stream_id", String(service.tsid)], ["network_id", String(service.nid)],
    ["track", "0"], ["ca_type", service.ca], ["fav", String(fav)], ["pmt", String(100 + (service.sid % 4000))],
    ["pcr", String(200 + (service.sid % 4000))], ["video", service.radio ? "0" : String(300 + (service.sid % 4000))],
    ["audio", String(400 + (service.sid % 4000))], ["audio_type", "3"], ["audio_lang", service.lang],
    ["sub", "0"], ["sub_page", "0"], ["sub_auc", "0"], ["sub_lang", ""], ["isi", "0"], ["lcn", String(service.lcn)],
    ["video_type", service.radio ? "0" : service.hd ? "27" : "2"], ["iks", "0"], ["default_id", String(service.id)],
    ["t2mipid", "0"], ["plp_id", "0"], ["bisst2mipid", "0"], ["bisscombpid", "0"], ["signal_type", "satellite"],
    ["angel", sat.angle], ["lnb1", "9750"], ["lnb2", "10600"], ["freq", tp.freq], ["symbolrate", tp.symbolrate],
    ["polar", tp.polar],
  ];
}

// Returns { channelXml, favXml, stats } for `count` channels (about 85 % TV, 15 % radio).
export function generateVelmoraPair(count, seed = 714) {
  const rnd = random(seed + count);
  const sats = makeSatellites(count, rnd);
  const services = [];
  for (let i = 0; i < count; i++) {
    const sat = sats[i % sats.length];
    const tp = sat.tps[Math.floor(i / sats.length) % sat.tps.length];
    const radio = rnd() < 0.15;
    services.push({
      id: i + 1, sat, tp, radio, name: channelName(i, rnd), hd: !radio && rnd() < 0.35, sid: 1000 + i,
      tsid: 1 + Math.floor(i / 8), nid: 1 + (i % 7), ca: rnd() < 0.25 ? "2" : "0", lcn: i + 1, lang: LANGUAGES[i % 6], groups: [],
    });
  }
  // Favourites: each group takes a slice of services; some services sit in several groups.
  const members = GROUPS.map(() => []);
  for (const service of services) {
    if (rnd() < 0.18) {
      const first = Math.floor(rnd() * GROUPS.length);
      const groups = rnd() < 0.25 ? [first, (first + 3) % GROUPS.length] : [first];
      for (const g of groups) {
        service.groups.push(g + 1);
        members[g].push(service);
      }
    }
  }
  const mask = (service) => service.groups.reduce((m, g) => m + 2 ** (g - 1), 0);
  const list = (radio, favOf, records) =>
    records.filter((s) => s.radio === radio).map((s) => element("    ", "channel", channelAttrs(s, favOf(s))));
  const groupElements = GROUPS.map((name, i) => element("    ", "fav", [["favName", name], ["numble", String(i + 1)]]));
  const section = (tag, lines) => (lines.length ? element("  ", tag, [], lines.join("\n")) : element("  ", tag, []));

  const satLines = sats.map((sat, i) =>
    element("    ", "sat", [["name", sat.name], ["angle", sat.angle], ["LNB", "9750"], ["LNB2", "10600"], ["LNBPower", "1"], ["_22kHz", "2"], ["DiSeqc", String(i % 4)], ["selected", i < 6 ? "1" : "0"]],
      sat.tps.map((tp) => element("      ", "TP", [["freq", tp.freq], ["symbolrate", tp.symbolrate], ["polar", tp.polar], ["fec", tp.fec]])).join("\n")),
  );
  const channelXml = [
    DECLARATION,
    element("", "LIST", [], [
      section("satellite", satLines),
      section("fav_group", groupElements),
      section("dvbs_video_list", list(false, mask, services)),
      section("dvbs_radio_list", list(true, mask, services)),
    ].join("\n")),
    "",
  ].join("\n");

  // The favourites list in editing form: one record per membership, group after group.
  const favRecords = (radio) =>
    members.flatMap((group, g) => group.filter((s) => s.radio === radio).map((s) => element("    ", "channel", channelAttrs(s, g + 1))));
  const favXml = [
    DECLARATION,
    element("", "LIST", [], [section("fav_group", groupElements), section("dvbs_video_list", favRecords(false)), section("dvbs_radio_list", favRecords(true))].join("\n")),
    "",
  ].join("\n");

  const memberships = members.reduce((n, group) => n + group.length, 0);
  return { channelXml, favXml, stats: { channels: count, satellites: sats.length, transponders: sats.length * sats[0].tps.length, memberships } };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const count = Number(process.argv[2] ?? 5000);
  const outDir = process.argv[3] ?? ".";
  const { channelXml, favXml, stats } = generateVelmoraPair(count);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, "channel_list.xml"), channelXml);
  writeFileSync(path.join(outDir, "fav_list.xml"), favXml);
  console.log(JSON.stringify(stats));
}
