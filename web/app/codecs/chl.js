// CHL/BIN lists: JSON records converted into the two documents and written back over the file's own sequence.
import { attr, int, numberValue, setAttributes } from "../workspace/helpers.js";
import { angleNumberToText, angleTextToNumber, favDocTemplate, xmlDocTemplate } from "../workspace/xml.js";
import { rawChannelKey } from "../workspace/channel_models.js";
import { preferredMainModelForFavoriteNode } from "../workspace/favorite_matching.js";
import { TransponderIndex } from "../workspace/transponder_index.js";
import { projectFormat } from "../workspace/formats.js";
import { copyRecord, readRaw, setRaw, SourceRecords } from "../workspace/raw_store.js";
import { adapters } from "../workspace/page_scripts.js";

export const CHL_FORMAT = "chl-json-stream";
const KINDS = ["index", "sat", "tp", "fav", "ch"];

// A member's value as attribute text: numbers in their usual decimal form.
function text(value, fallback = "") {
  return value === undefined || value === null ? fallback : String(value);
}

// The favourite reference of a channel; parts that are not numbers count 0.
export function binChannelReference(tpIndex, sid) {
  return `${numberValue(tpIndex, 0)}-${numberValue(sid, 0)}`;
}

function child(doc, tag) {
  return doc.getElementsByTagName(tag)[0];
}

const HD_NAME = /\b(?:U?HD|4K)\b/i;
const HD_VIDEO = /HEVC|H265/i;

function entryOf(list, i) {
  return Array.isArray(list) && list[i] && typeof list[i] === "object" ? list[i] : {};
}

// The attributes of a converted channel, in order.
const CHANNEL_ATTRIBUTES = [
  "name", "HD", "locked", "hide", "skip", "tuner_id", "service_id", "stream_id", "network_id", "track",
  "ca_type", "fav", "pmt", "pcr", "video", "video_type", "audio", "audio_type", "audio_lang", "audio2",
  "audio_type2", "audio_lang2", "sub", "sub_lang", "ttx_pid", "isi", "plp_id", "t2mipid", "lcn",
  "default_id", "signal_type", "angel", "lnb1", "lnb2", "freq", "symbolrate", "polar", "provider",
  "orv_index", "orv_tp_index", "orv_kind",
];

// The values of CHANNEL_ATTRIBUTES for a record on its transponder, at its satellite's position.
function channelValues(record, tp, angle) {
  const audio1 = entryOf(record.Audio, 0);
  const audio2 = entryOf(record.Audio, 1);
  const sub = entryOf(record.Sub, 0);
  const name = text(record.Name);
  const hd = HD_NAME.test(name) || HD_VIDEO.test(text(record.VideoType));
  const flag = (value) => String(numberValue(value, 0));
  return [
    name, // name
    hd ? "1" : "0", // HD
    flag(record.Lock), // locked
    flag(record.Hide), // hide
    flag(record.Skip), // skip
    "0", // tuner_id
    text(record.SID, "0"), // service_id
    text(record.TPIndex, "0"), // stream_id
    text(tp?.SatIndex, "0"), // network_id
    "0", // track
    text(record.CA, "0"), // ca_type
    "0", // fav
    text(record.PmtPID, "0"), // pmt
    text(record.PcrPID, "0"), // pcr
    text(record.VideoPID, "0"), // video
    text(record.VideoType), // video_type
    text(audio1.PID), // audio
    text(audio1.Type), // audio_type
    text(audio1.Lang), // audio_lang
    text(audio2.PID), // audio2
    text(audio2.Type), // audio_type2
    text(audio2.Lang), // audio_lang2
    text(sub.PID, "0"), // sub
    text(sub.Lang), // sub_lang
    text(record.TTXPID, "0"), // ttx_pid
    text(tp?.msIsid, "0"), // isi
    text(record.t2miPlpId, "0"), // plp_id
    text(record.t2miPayloadPid, "0"), // t2mipid
    String(numberValue(record.Index, 0) + 1), // lcn
    text(record.Index, "0"), // default_id
    "satellite", // signal_type
    angle ?? "", // angel
    "9750", // lnb1
    "10600", // lnb2
    text(tp?.Freq), // freq
    text(tp?.SR), // symbolrate
    text(tp?.Pol), // polar
    text(record.Provider), // provider
    text(record.Index), // orv_index
    text(record.TPIndex), // orv_tp_index
    "chl", // orv_kind
  ];
}

function missingPlaceholder(doc, reference) {
  const node = doc.createElement("channel");
  const first = reference.indexOf("-");
  const last = reference.lastIndexOf("-");
  setAttributes(node, [
    ["name", `[Missing ${reference}]`],
    ["service_id", (last >= 0 && reference.slice(last + 1)) || "0"],
    ["stream_id", (first >= 0 && reference.slice(0, first)) || "0"],
    ["signal_type", "satellite"],
    ["orv_missing", "1"],
  ]);
  return node;
}

function twoDigits(n) {
  return String(n).padStart(2, "0");
}

// Satellite elements in record order; the first of each index is the one its transponders join.
function addSatellites(channelDoc, records, meta, sources) {
  const sats = new Map();
  const satSection = child(channelDoc, "satellite");
  for (const record of records) {
    const node = channelDoc.createElement("sat");
    setAttributes(node, [
      ["name", text(record.Name, `SAT ${text(record.Index)}`)],
      ["angle", angleNumberToText(record.Angle)],
      ["LNB", "9750"],
      ["LNB2", "10600"],
      ["LNBPower", "1"],
      ["_22kHz", "2"],
      ["DiSeqc", "0"],
      ["selected", "1"],
      ["orv_index", text(record.Index)],
      ["orv_band", text(record.Band, "KU")],
    ]);
    sources.link(node, record);
    satSection.appendChild(node);
    meta.originalSatOrder.push(record.Index);
    const key = text(record.Index);
    if (!sats.has(key)) sats.set(key, node);
    meta.originalTpOrderBySat[key] ??= [];
  }
  return sats;
}

// Transponder elements under their satellites; one of an unknown satellite is left out. The result
// maps each index to its first record and its satellite's angle, which the channels take.
function addTransponders(channelDoc, records, sats, meta, sources) {
  const tps = new Map();
  for (const record of records) {
    const key = text(record.SatIndex);
    const sat = sats.get(key);
    if (!sat) continue;
    const node = channelDoc.createElement("TP");
    setAttributes(node, [
      ["freq", text(record.Freq)],
      ["symbolrate", text(record.SR)],
      ["polar", text(record.Pol)],
      ["fec", text(record.FEC, "Auto")],
      ["orv_index", text(record.Index)],
      ["orv_sat_index", key],
    ]);
    sources.link(node, record);
    sat.appendChild(node);
    meta.originalTpOrderBySat[key].push(record.Index);
    if (!tps.has(text(record.Index))) tps.set(text(record.Index), { record, angle: sat.getAttribute("angle") });
  }
  return tps;
}

// One group element for each favourite record, in both documents.
function addFavoriteGroups(docs, groups, sources) {
  for (const record of groups) {
    const number = numberValue(record.Index, 0) + 1;
    for (const doc of docs) {
      const node = doc.createElement("fav");
      setAttributes(node, [
        ["favName", text(record.Name, `FAV${twoDigits(number)}`)],
        ["numble", String(number)],
        ["orv_index", text(record.Index)],
      ]);
      sources.link(node, record);
      child(doc, "fav_group").appendChild(node);
    }
  }
}

// Channel elements in the TV and radio lists; the result maps each reference to its elements.
function addChannels(channelDoc, records, tps, sources) {
  const byReference = new Map();
  const tvList = child(channelDoc, "dvbs_video_list");
  const radioList = child(channelDoc, "dvbs_radio_list");
  // Channels are cloned from a template per transponder, made from its first channel, that holds every
  // attribute in order: channels of one transponder share most values, so only the values that differ cost
  // a call. A template itself is never changed, so its clones share its attributes until they differ.
  const templates = new Map();
  for (const record of records) {
    const tpKey = text(record.TPIndex);
    const tp = tps.get(tpKey);
    const values = channelValues(record, tp?.record, tp?.angle);
    let template = templates.get(tpKey);
    if (!template) {
      template = { node: channelDoc.createElement("channel"), values };
      values.forEach((value, i) => template.node.setAttribute(CHANNEL_ATTRIBUTES[i], value));
      templates.set(tpKey, template);
    }
    const node = template.node.cloneNode(false);
    for (let i = 0; i < values.length; i++) {
      if (values[i] !== template.values[i]) node.setAttribute(CHANNEL_ATTRIBUTES[i], values[i]);
    }
    sources.link(node, record);
    (/radio/i.test(text(record.TVType, "TV")) ? radioList : tvList).appendChild(node);
    const reference = binChannelReference(record.TPIndex, record.SID);
    const registered = byReference.get(reference);
    if (registered) registered.push(node);
    else byReference.set(reference, [node]);
  }
  return byReference;
}

// The favourites document's channels: a copy of each member's channel, or a placeholder for one
// that is missing.
function addFavoriteMembers(favDoc, groups, byReference) {
  const favLists = { TVChs: child(favDoc, "dvbs_video_list"), RadioChs: child(favDoc, "dvbs_radio_list") };
  for (const record of groups) {
    const number = String(numberValue(record.Index, 0) + 1);
    for (const [member, list] of Object.entries(favLists)) {
      if (!Array.isArray(record[member])) continue;
      for (const value of record[member]) {
        const reference = text(value);
        const matches = byReference.get(reference);
        const node = matches ? favDoc.importNode(matches[0], true) : missingPlaceholder(favDoc, reference);
        if (matches?.length > 1) node.setAttribute("orv_ambiguous", String(matches.length));
        node.setAttribute("fav", number);
        node.setAttribute("orv_ref", reference);
        list.appendChild(node);
      }
    }
  }
}

// Records → the main and favourites documents, each element linked to its source record in `records`.
export function internalDocsFromChlRecords(records) {
  const channelDoc = xmlDocTemplate();
  const favDoc = favDocTemplate();
  channelDoc.documentElement.setAttribute("orv_format", CHL_FORMAT);
  favDoc.documentElement.setAttribute("orv_format", CHL_FORMAT);
  const ofType = (type) => records.filter((r) => r && typeof r === "object" && r.Type === type);
  const header = ofType("index")[0];
  const meta = {
    headerRaw: header ?? { Type: "index", Ver: 1 },
    originalRecords: records,
    originalSatOrder: [],
    originalTpOrderBySat: {},
  };
  const groups = ofType("fav");
  const sources = new SourceRecords();
  const sats = addSatellites(channelDoc, ofType("sat"), meta, sources);
  const tps = addTransponders(channelDoc, ofType("tp"), sats, meta, sources);
  addFavoriteGroups([channelDoc, favDoc], groups, sources);
  const byReference = addChannels(channelDoc, ofType("ch"), tps, sources);
  addFavoriteMembers(favDoc, groups, byReference);
  return { channelDoc, favDoc, meta, records: sources };
}

// An index attribute as a number; -1 when absent or not a number.
function indexOf(node) {
  const value = node.getAttribute("orv_index");
  return value === null || value.trim() === "" || !Number.isFinite(Number(value)) ? -1 : Number(value);
}

function elements(doc, selector) {
  return doc ? Array.from(doc.querySelectorAll(selector)) : [];
}

// A member the file did not have stays absent while it holds the value that conversion assumed for it,
// so unedited records are written back as read.
function put(record, member, value, assumed) {
  if (!(member in record) && value === assumed) return;
  record[member] = value;
}

function sameOrder(indexes, original) {
  return (
    Array.isArray(original) &&
    indexes.length === original.length &&
    indexes.every((index, i) => index >= 0 && index === Number(original[i]))
  );
}

// A record made in the editor has no source record: it starts from every member the receiver writes, in
// the receiver's order, so that members holding their usual value are written rather than left out.
const NEW_SATELLITE = { Type: "sat", Index: 0, Name: "", Angle: 0, Band: "KU" };
const NEW_TRANSPONDER = { Type: "tp", Index: 0, SatIndex: 0, Freq: 0, SR: 0, Pol: "H", FEC: "Auto", msIsid: 0, msTp: 0, plsNumber: 0 };
const NEW_CHANNEL = {
  Type: "ch",
  Index: 0,
  Name: "",
  TPIndex: 0,
  SID: 0,
  Lock: 0,
  Hide: 0,
  Skip: 0,
  CA: 0,
  PmtPID: 0,
  PcrPID: 0,
  VideoPID: 0,
  TTXPID: 0,
  t2miPayloadPid: 0,
  t2miPlpId: 0,
  VideoType: "",
  Provider: "",
  Audio: [],
  Sub: [],
  TVType: "TV",
};
const NEW_GROUP = { Type: "fav", Index: 0, Name: "", TVChs: [], RadioChs: [] };

function satelliteRecords(sats, meta) {
  const kept = sameOrder(sats.map(indexOf), meta.originalSatOrder);
  const records = sats.map((node, position) => {
    const record = readRaw(node, NEW_SATELLITE);
    record.Type = "sat";
    record.Index = kept ? indexOf(node) : position;
    record.Name = attr(node, "name");
    record.Angle = angleTextToNumber(attr(node, "angle"));
    put(record, "Band", attr(node, "orv_band", null) ?? record.Band ?? "KU", "KU");
    return record;
  });
  return { records, renumbered: !kept };
}

function transponderRecords(sats, satRecords, renumbered, meta) {
  const perSat = sats.map((sat) => Array.from(sat.children).filter((n) => n.nodeName === "TP"));
  const changed =
    renumbered ||
    sats.some((sat, i) => !sameOrder(perSat[i].map(indexOf), meta.originalTpOrderBySat[attr(sat, "orv_index")] ?? []));
  let written = perSat.flatMap((tps, i) => tps.map((node) => ({ node, sat: sats[i], satRecord: satRecords[i] })));
  if (!changed) written = written.sort((a, b) => indexOf(a.node) - indexOf(b.node));
  // In written order, so that of equal transponders a channel without its own takes the first written.
  const entries = new TransponderIndex(projectFormat(CHL_FORMAT).tpLink);
  const records = written.map(({ node, sat, satRecord }, position) => {
    const record = readRaw(node, NEW_TRANSPONDER);
    record.Type = "tp";
    record.Index = changed ? position : indexOf(node);
    record.SatIndex = satRecord.Index;
    record.Freq = int(attr(node, "freq"));
    record.SR = int(attr(node, "symbolrate"));
    record.Pol = attr(node, "polar");
    put(record, "FEC", attr(node, "fec", null) ?? record.FEC ?? "Auto", "Auto");
    entries.add({ tp: node, sat, newIndex: record.Index });
    return record;
  });
  return { records, entries };
}

const CHANNEL_NUMBERS = [
  ["service_id", "SID"],
  ["locked", "Lock"],
  ["hide", "Hide"],
  ["skip", "Skip"],
  ["ca_type", "CA"],
  ["pmt", "PmtPID"],
  ["pcr", "PcrPID"],
  ["video", "VideoPID"],
  ["ttx_pid", "TTXPID"],
  ["t2mipid", "t2miPayloadPid"],
  ["plp_id", "t2miPlpId"],
];

function setAudio(list, i, node, suffix) {
  const pid = attr(node, "audio" + suffix);
  if (pid === "") return;
  // An entry made here has every member; one from the file keeps absent members absent while they are empty.
  const created = !list[i] || typeof list[i] !== "object";
  const entry = created ? {} : list[i];
  list[i] = entry;
  entry.PID = int(pid);
  for (const [member, name] of [["Type", "audio_type"], ["Lang", "audio_lang"]]) {
    if (created) entry[member] = attr(node, name + suffix);
    else put(entry, member, attr(node, name + suffix), "");
  }
}

function channelRecord(node, type, index, entry) {
  const radio = type === "radio";
  const record = readRaw(node, { ...NEW_CHANNEL, TVType: radio ? "Radio" : "TV" });
  record.Type = "ch";
  record.Index = index;
  record.Name = attr(node, "name");
  record.TPIndex = entry.newIndex;
  for (const [name, member] of CHANNEL_NUMBERS) put(record, member, int(attr(node, name)), 0);
  put(record, "VideoType", attr(node, "video_type", null) ?? text(record.VideoType), "");
  put(record, "Provider", attr(node, "provider", null) ?? text(record.Provider), "");
  // The entries belong to the raw store: they are changed only as copies.
  const copyEntry = (e) => (e && typeof e === "object" ? { ...e } : e);
  const audio = Array.isArray(record.Audio) ? record.Audio.map(copyEntry) : [];
  setAudio(audio, 0, node, "");
  setAudio(audio, 1, node, "2");
  if ("Audio" in record || audio.length) record.Audio = audio;
  if ("Sub" in record && !Array.isArray(record.Sub)) record.Sub = [];
  put(record, "TVType", radio ? "Radio" : text(record.TVType, "TV"), "TV");
  return record;
}

function channelRecords(entries, channelDoc) {
  const firstReference = new Map();
  const records = [];
  const counts = { tv: 0, radio: 0 };
  for (const type of ["tv", "radio"]) {
    const selector = type === "tv" ? "dvbs_video_list > channel" : "dvbs_radio_list > channel";
    for (const node of elements(channelDoc, selector)) {
      // Its own transponder only while their values agree: an edited channel moved to another one.
      const entry = entries.find(node, { sameTuning: true });
      if (!entry) throw new Error(`Channel “${attr(node, "name")}” has no matching transponder.`);
      const record = channelRecord(node, type, records.length, entry);
      records.push(record);
      counts[type]++;
      const key = rawChannelKey(node, type);
      if (!firstReference.has(key)) firstReference.set(key, binChannelReference(entry.newIndex, record.SID ?? 0));
    }
  }
  return { records, counts, firstReference };
}

function favoriteReferences(nodes, firstReference) {
  return nodes.map((node) => {
    const model = preferredMainModelForFavoriteNode(node);
    const reference = model ? firstReference.get(model.key) : undefined;
    if (reference !== undefined) return reference;
    const stored = node.getAttribute("orv_ref");
    if (stored !== null) return stored;
    throw new Error(`Favorite channel “${attr(node, "name")}” is not linked to a main channel.`);
  });
}

function groupRecords(firstReference, favDoc) {
  const members = (selector) => {
    const byGroup = new Map();
    for (const node of elements(favDoc, selector)) {
      const number = attr(node, "fav");
      if (!byGroup.has(number)) byGroup.set(number, []);
      byGroup.get(number).push(node);
    }
    return byGroup;
  };
  const tv = members("dvbs_video_list > channel");
  const radio = members("dvbs_radio_list > channel");
  return elements(favDoc, "fav_group > fav").map((node, index) => {
    const number = attr(node, "numble", String(index + 1));
    const record = readRaw(node, NEW_GROUP);
    record.Type = "fav";
    record.Index = index;
    record.Name = attr(node, "favName");
    record.TVChs = favoriteReferences(tv.get(number) ?? [], firstReference);
    record.RadioChs = favoriteReferences(radio.get(number) ?? [], firstReference);
    return record;
  });
}

// New records laid over the file's sequence of kinds; records of other kinds stay where they were.
function layOver(original, fresh) {
  const next = Object.fromEntries(KINDS.map((kind) => [kind, 0]));
  const out = [];
  for (const record of original) {
    const kind = record && typeof record === "object" ? record.Type : undefined;
    if (KINDS.includes(kind)) {
      if (next[kind] < fresh[kind].length) out.push(fresh[kind][next[kind]++]);
    } else {
      out.push(copyRecord(record));
    }
  }
  for (const kind of KINDS) out.push(...fresh[kind].slice(next[kind]));
  return out;
}

// The stream text of a CHL/BIN project ({channelDoc, favDoc, format, meta, fileName}).
export function exportChlJsonStream(project) {
  const { channelDoc, favDoc, meta } = project;
  if (project.format !== CHL_FORMAT || !channelDoc || !meta) {
    throw new Error("The current project is not a CHL/BIN JSON Stream file.");
  }
  const header = copyRecord(meta.headerRaw);
  header.Type = "index";
  header.Ver = header.Ver ?? 1;
  const sats = elements(channelDoc, "satellite > sat");
  const satellites = satelliteRecords(sats, meta);
  const transponders = transponderRecords(sats, satellites.records, satellites.renumbered, meta);
  const channels = channelRecords(transponders.entries, channelDoc);
  const groups = groupRecords(channels.firstReference, favDoc);
  const records = layOver(meta.originalRecords, {
    index: [header],
    sat: satellites.records,
    tp: transponders.records,
    fav: groups,
    ch: channels.records,
  });
  header.Sat = satellites.records.length;
  header.TP = transponders.records.length;
  header.FAV = groups.length;
  header.ChTV = channels.counts.tv;
  header.CHRadio = channels.counts.radio;
  return adapters().serializeJsonStream(records, meta.io);
}

function recordType(record) {
  return String(record?.Type ?? record?.type ?? "").toLowerCase();
}

// Fails when the records read back from the written bytes are not the records meant to be written.
export function verifyChlReadBack(expected, readBack) {
  if (readBack.length !== expected.length) {
    throw new Error(
      `CHL/BIN verification failed before saving (${readBack.length} of ${expected.length} records readable).`,
    );
  }
  const channels = (records) => records.filter((record) => recordType(record) === "ch").length;
  if (channels(readBack) !== channels(expected)) throw new Error("CHL/BIN verification found a channel-count mismatch.");
}

const WINDOWS_1252 = "windows-1252";
const RECORD_WORDS = { ch: "channel", sat: "satellite", tp: "transponder", fav: "favorite group" };

// A character the file's encoding cannot store, with the record that holds it: the encoder names only the
// character. Looked for only once the encoder has refused, so a save that succeeds pays nothing for it.
function unstorableRecordError(error, records, io) {
  if (String(io?.encoding).toLowerCase() !== WINDOWS_1252) return error;
  const { firstUnstorableWindows1252 } = adapters();
  const record = records.find((r) => firstUnstorableWindows1252(JSON.stringify(r)));
  const word = RECORD_WORDS[recordType(record)];
  return word ? new Error(`${error.message} (${word} “${text(record.Name)}”)`) : error;
}

// The project's bytes in the file's own encoding and mark, read back once before they are handed out.
export function buildVerifiedChlExportBytes(project) {
  const { parseJsonStream, encodeChannelListText, inspectChannelListBytes } = adapters();
  const text = exportChlJsonStream(project);
  const records = parseJsonStream(text);
  let bytes;
  try {
    bytes = encodeChannelListText(text, project.meta.io);
  } catch (error) {
    throw unstorableRecordError(error, records, project.meta.io);
  }
  verifyChlReadBack(records, parseJsonStream(inspectChannelListBytes(bytes).text));
  return { text, bytes, records };
}

// The first character a name typed into this project cannot hold, with the encoding that refuses it; null
// when it holds them all. Only a Windows-1252 file refuses characters.
export function unstorableCharacter(name, meta) {
  if (String(meta?.io?.encoding).toLowerCase() !== WINDOWS_1252) return null;
  const character = adapters().firstUnstorableWindows1252(name);
  return character ? { character, encoding: "Windows-1252" } : null;
}

const CHL_EXTENSION = /\.(bin|chl)$/i;

// The extension of the opened file when it is .bin or .chl, in its own case; else ".bin".
export function chlProjectExtension(fileName) {
  return CHL_EXTENSION.exec(fileName || "")?.[0] ?? ".bin";
}

// Verified bytes under the name "Save + Backup" proposes.
export function chlSaveFile(project) {
  return { ...buildVerifiedChlExportBytes(project), name: project.fileName || "velmora_channel_list.bin" };
}

// Verified bytes under the export name: base + "_V7" + extension.
export function chlExportFile(project) {
  const base = (project.fileName || "velmora_channel_list").replace(CHL_EXTENSION, "");
  return { ...buildVerifiedChlExportBytes(project), name: `${base}_V7${chlProjectExtension(project.fileName)}` };
}

// The documents of a decoded CHL/BIN file ({text, encoding, bom}) with its detected records and
// framing ({records, style}), and the source records they link to.
export function chlProjectDocs(decoded, format) {
  const docs = internalDocsFromChlRecords(format.records);
  docs.meta.io = { encoding: decoded.encoding, bom: decoded.bom, ...format.style };
  return docs;
}

// The validation container check: the stream must build and read back with records.
export function checkChlContainer(project) {
  if (!adapters().parseJsonStream(exportChlJsonStream(project)).length) throw new Error("CHL/BIN export produced no records.");
}

// A transponder added from a feed has no place in the file yet: its own source record goes with it.
export function linkNewChlTransponder(node, sat, record) {
  const satIndex = attr(sat, "orv_index", null);
  setAttributes(node, [
    ["orv_index", "-1"],
    ["orv_sat_index", satIndex ?? "-1"],
  ]);
  setRaw(node, {
    Type: "tp",
    Index: -1,
    SatIndex: satIndex === null ? -1 : int(satIndex),
    Freq: record.freq,
    SR: record.symbolrate,
    Pol: record.polar,
    FEC: record.fec || "Auto",
    System: record.system || "",
    Modulation: record.modulation || "",
    msIsid: 0,
    msTp: 0,
    plsNumber: 0,
  });
}
