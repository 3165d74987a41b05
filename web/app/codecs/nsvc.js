// NSVC lists: the host reads the SQLite database into a snapshot, which becomes the two documents here;
// on saving the documents go back as a request from which the host rebuilds a copy of the original.
// Every element keeps its row (its source record) and ids, so what the user did not touch goes back as it was.
import { attr, int, randomId, setAttributes } from "../workspace/helpers.js";
import { angleNumberToText, angleTextToNumber, favDocTemplate, xmlDocTemplate } from "../workspace/xml.js";
import { readRaw, SourceRecords } from "../workspace/raw_store.js";
import { preferredMainModelForFavoriteNode } from "../workspace/favorite_matching.js";
import { xmlSafeText } from "../workspace/xml_safe.js";
import { TransponderIndex } from "../workspace/transponder_index.js";
import { projectFormat } from "../workspace/formats.js";
import { channelNodes, satelliteNodes, transponderNodes } from "../workspace/list_nodes.js";
import { favoriteGroupNodes } from "../workspace/favorite_groups.js";

export const NSVC_FORMAT = "nsvc-sqlite";
const DEFAULT_NAME = "channel_list.nsvc";
// The receiver's mask is 32 bits wide, so only that many groups can be stored.
const GROUP_LIMIT = 32;

const rows = (list) => (Array.isArray(list) ? list : []);
const display = (text) => (text && typeof text.display === "string" ? text.display : "");
const numberOr = (value, fallback) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const text = (value) => String(numberOr(value, 0));

// The integer of an attribute, or the fallback when the attribute is absent.
function intAttr(node, name, fallback) {
  const value = node.getAttribute(name);
  return value === null ? fallback : int(value);
}

// A satellite's LNB attribute, the LNB row's column behind it and the value shown when the row has none.
const LNB_FIELDS = [
  ["LNB", "low_frequency", 9750],
  ["LNB2", "high_frequency", 10600],
  ["DiSeqc", "diseqc10", 0],
];
const stored = (value) => typeof value === "number" && Number.isFinite(value);

// The values an LNB row shows: a stored 0 (or no row) shows the usual default.
function lnbShown(row) {
  return LNB_FIELDS.map(([, column, fallback]) => (stored(row?.[column]) && row[column] !== 0 ? row[column] : fallback));
}

export function nsvcLnbDisplay(snapshot, lnbId) {
  const [low, high, diseqc] = lnbShown(rows(snapshot?.lnbs).find((lnb) => lnb.id === lnbId));
  return { low, high, diseqc };
}

// The LNB values a satellite sends: one still showing what its row shows goes back as the row stores it
// (a stored 0 is shown as the default), so an untouched satellite keeps its LNB row.
function satelliteLnb(sat, lnbRows) {
  const row = lnbRows.get(intAttr(sat, "orv_nsvc_lnb1", -1));
  const shown = lnbShown(row);
  return LNB_FIELDS.map(([attribute, column, fallback], i) => {
    const current = intAttr(sat, attribute, fallback);
    return row && current === shown[i] && stored(row[column]) ? row[column] : current;
  });
}

// The kept groups: the first 32 by id.
function keptGroups(snapshot) {
  return rows(snapshot?.favorites)
    .slice()
    .sort((a, b) => numberOr(a.id, 0) - numberOr(b.id, 0))
    .slice(0, GROUP_LIMIT);
}

function addSatellite(section, snapshot, row, sources) {
  const sat = section.ownerDocument.createElement("sat");
  const lnb = nsvcLnbDisplay(snapshot, row.lnb1);
  setAttributes(sat, [
    ["name", display(row.name) || `SAT ${row.id}`],
    ["angle", angleNumberToText(row.angle)],
    ["LNB", String(lnb.low)],
    ["LNB2", String(lnb.high)],
    ["LNBPower", "1"],
    ["_22kHz", "2"],
    ["DiSeqc", String(lnb.diseqc)],
    ["selected", numberOr(row.used, 0) !== 0 ? "1" : "0"],
    ["orv_nsvc_id", text(row.id)],
    ["orv_nsvc_lnb1", text(row.lnb1)],
    ["orv_nsvc_lnb2", text(row.lnb2)],
    ["orv_nsvc_key", `sat-${row.id}`],
  ]);
  sources.link(sat, row);
  section.appendChild(sat);
  return sat;
}

function addTransponder(sat, row, sources) {
  const tp = sat.ownerDocument.createElement("TP");
  setAttributes(tp, [
    ["freq", text(row.frequency)],
    ["symbolrate", text(row.symbol_rate)],
    ["polar", row.polar_qam === 1 ? "V" : "H"],
    ["fec", "Auto"],
    ["orv_nsvc_id", text(row.id)],
    ["orv_nsvc_sat_id", text(row.satellite_id)],
    ["orv_nsvc_name", display(row.name)],
    ["orv_nsvc_key", `tp-${row.id}`],
  ]);
  sources.link(tp, row);
  sat.appendChild(tp);
  return tp;
}

function addGroup(doc, row, i, sources) {
  const fav = doc.createElement("fav");
  setAttributes(fav, [
    ["favName", display(row.name) || `FAV${String(i + 1).padStart(2, "0")}`],
    ["numble", String(i + 1)],
    ["orv_nsvc_id", text(row.id)],
    ["orv_nsvc_bit", String(i)],
  ]);
  sources.link(fav, row);
  doc.getElementsByTagName("fav_group")[0].appendChild(fav);
}

// What the channels of a transponder take from it and its satellite, read once per transponder.
function channelTuning(sat, tp, row) {
  return {
    network: text(row.network_id),
    angle: attr(sat, "angle"),
    lnb1: attr(sat, "LNB"),
    lnb2: attr(sat, "LNB2"),
    freq: attr(tp, "freq"),
    symbolrate: attr(tp, "symbolrate"),
    polar: attr(tp, "polar"),
  };
}

// A channel's attributes in their order, each from the service row and its transponder's tuning.
const CHANNEL_ATTRIBUTES = [
  ["name", (row) => display(row.name)],
  ["HD", (row) => (numberOr(row.is_hd, 0) !== 0 ? "1" : "0")],
  ["locked", (row) => text(row.is_lock)],
  ["hide", () => "0"],
  ["skip", (row) => text(row.is_skip)],
  ["tuner_id", () => "0"],
  ["service_id", (row) => text(row.service_id)],
  ["stream_id", (row) => text(row.transponder_id)],
  ["network_id", (row, tuning) => tuning.network],
  ["track", () => "0"],
  ["ca_type", (row) => text(row.cas_system)],
  ["fav", (row) => text(row.favorite_index)],
  ["pmt", (row) => text(row.pmt_pid)],
  ["pcr", (row) => text(row.pcr_pid)],
  ["video", (row) => text(row.video_pid)],
  ["video_type", (row) => text(row.video_stream_type)],
  ["audio", (row) => text(row.audio_pid)],
  ["audio_type", (row) => text(row.audio_stream_type)],
  ["audio_lang", () => ""],
  ["audio2", () => ""],
  ["audio_type2", () => ""],
  ["audio_lang2", () => ""],
  ["sub", (row) => text(row.subtitle_pid)],
  ["sub_lang", () => ""],
  ["ttx_pid", () => "0"],
  ["isi", () => "0"],
  ["plp_id", () => "0"],
  ["t2mipid", () => "0"],
  ["lcn", (row) => String(numberOr(row.lcn, numberOr(row.index, 0) + 1))],
  ["default_id", (row) => text(row.id)],
  ["signal_type", () => "satellite"],
  ["angel", (row, tuning) => tuning.angle],
  ["lnb1", (row, tuning) => tuning.lnb1],
  ["lnb2", (row, tuning) => tuning.lnb2],
  ["freq", (row, tuning) => tuning.freq],
  ["symbolrate", (row, tuning) => tuning.symbolrate],
  ["polar", (row, tuning) => tuning.polar],
  ["provider", (row) => display(row.provider)],
  ["orv_nsvc_id", (row) => text(row.id)],
  ["orv_nsvc_tp_id", (row) => text(row.transponder_id)],
  ["orv_nsvc_is_cas", (row) => text(row.is_cas)],
  ["orv_nsvc_key", (row) => `svc-${row.id}`],
  ["orv_kind", () => "nsvc"],
];

function channelValues(row, tuning) {
  const values = new Array(CHANNEL_ATTRIBUTES.length);
  for (let i = 0; i < values.length; i++) values[i] = CHANNEL_ATTRIBUTES[i][1](row, tuning);
  return values;
}

// A copy of the given element ({node, values}) with only the values that differ from its own set: most
// of a channel's values are those of its neighbours, and setting an attribute costs far more than a copy.
function copyWith(source, values) {
  const node = source.node.cloneNode(false);
  for (let i = 0; i < values.length; i++) {
    if (values[i] !== source.values[i]) node.setAttribute(CHANNEL_ATTRIBUTES[i][0], values[i]);
  }
  return { node, values };
}

// Each channel copies the first channel of its transponder ({tuning, first}), which copies the first
// channel of the list, which is made from an element without attributes.
function makeChannel(row, transponder, firsts, sources) {
  const values = channelValues(row, transponder.tuning);
  firsts.list ??= copyWith(firsts.none, values);
  transponder.first ??= copyWith(firsts.list, values);
  const channel = copyWith(transponder.first, values).node;
  sources.link(channel, row);
  return channel;
}

// One favourites record per membership, in service order and within a service in group order.
function addFavoriteCopies(favLists, channel, row, groups) {
  const mask = numberOr(row.favorite_index, 0) >>> 0;
  if (mask === 0) return;
  const list = row.type === 1 ? favLists.radio : favLists.tv;
  const favDoc = list.ownerDocument;
  groups.forEach((group, i) => {
    if (((mask >>> i) & 1) === 0) return;
    const copy = favDoc.importNode(channel, true);
    copy.setAttribute("fav", String(i + 1));
    copy.setAttribute("orv_nsvc_group_id", text(group.id));
    list.appendChild(copy);
  });
}

// A snapshot → the main and favourites documents, each element linked to its row in `records`.
export function internalDocsFromNsvcSnapshot(snapshot, fileName = DEFAULT_NAME, token = "") {
  const channelDoc = xmlDocTemplate();
  const favDoc = favDocTemplate();
  channelDoc.documentElement.setAttribute("orv_format", NSVC_FORMAT);
  favDoc.documentElement.setAttribute("orv_format", NSVC_FORMAT);

  const satSection = channelDoc.getElementsByTagName("satellite")[0];
  const sources = new SourceRecords();
  const satsById = new Map();
  for (const row of rows(snapshot?.satellites)) satsById.set(row.id, addSatellite(satSection, snapshot, row, sources));

  // A transponder or service whose parent row is missing cannot be placed, so it is left out.
  const tpsById = new Map();
  for (const row of rows(snapshot?.transponders)) {
    const sat = satsById.get(row.satellite_id);
    if (sat) tpsById.set(row.id, { tuning: channelTuning(sat, addTransponder(sat, row, sources), row), first: null });
  }

  const groups = keptGroups(snapshot);
  groups.forEach((row, i) => {
    addGroup(channelDoc, row, i, sources);
    addGroup(favDoc, row, i, sources);
  });

  const tvList = channelDoc.getElementsByTagName("dvbs_video_list")[0];
  const radioList = channelDoc.getElementsByTagName("dvbs_radio_list")[0];
  // Found once: looked up again after each record, the radio list would be found past every TV record.
  const favLists = { tv: favDoc.getElementsByTagName("dvbs_video_list")[0], radio: favDoc.getElementsByTagName("dvbs_radio_list")[0] };
  const firsts = { none: { node: channelDoc.createElement("channel"), values: [] }, list: null };
  for (const row of rows(snapshot?.services)) {
    const transponder = tpsById.get(row.transponder_id);
    if (!transponder) continue;
    const channel = makeChannel(row, transponder, firsts, sources);
    (row.type === 1 ? radioList : tvList).appendChild(channel);
    addFavoriteCopies(favLists, channel, row, groups);
  }

  const meta = {
    fileName,
    token,
    snapshot,
    counts: {
      sat: rows(snapshot?.satellites).length,
      tp: rows(snapshot?.transponders).length,
      fav: groups.length,
      ch: rows(snapshot?.services).length,
    },
  };
  return { channelDoc, favDoc, meta, records: sources };
}

export function ensureNsvcKey(element, prefix) {
  let key = element.getAttribute("orv_nsvc_key");
  if (!key) {
    key = `${prefix}-${randomId()}`;
    element.setAttribute("orv_nsvc_key", key);
  }
  return key;
}

// The snapshot's own text when the attribute still shows it, so the host can keep the original bytes.
function exportText(element, attribute, row, rawField) {
  const current = attr(element, attribute);
  const original = row?.[rawField]?.display;
  return typeof original === "string" && current === xmlSafeText(original) ? original : current;
}

export function nsvcDisplayForExport(element, attribute, rawField = "name") {
  return exportText(element, attribute, readRaw(element), rawField);
}

function favoriteGroups(favDoc) {
  return favoriteGroupNodes(favDoc).slice(0, GROUP_LIMIT);
}

function channelRecords(doc, listTag) {
  return doc ? Array.from(doc.querySelectorAll(`${listTag} > channel`)) : [];
}

// Service client key → mask, as a signed 32-bit integer: the 32nd group is the sign bit.
export function nsvcFavoriteMasks(favDoc) {
  const bitByNumber = new Map();
  favoriteGroups(favDoc).forEach((group, i) => {
    const number = group.getAttribute("numble") ?? String(i + 1);
    if (!bitByNumber.has(number)) bitByNumber.set(number, i);
  });
  const masks = new Map();
  for (const record of [...channelRecords(favDoc, "dvbs_video_list"), ...channelRecords(favDoc, "dvbs_radio_list")]) {
    const bit = bitByNumber.get(attr(record, "fav"));
    if (bit === undefined) continue;
    const model = preferredMainModelForFavoriteNode(record);
    if (!model) continue;
    const key = ensureNsvcKey(model.node, "svc");
    masks.set(key, (masks.get(key) ?? 0) | (1 << bit));
  }
  return masks;
}

function satelliteObject(sat, lnbRows) {
  const [lnb1, lnb2, diseqc] = satelliteLnb(sat, lnbRows);
  return {
    client_key: ensureNsvcKey(sat, "sat"),
    original_id: intAttr(sat, "orv_nsvc_id", -1),
    name: nsvcDisplayForExport(sat, "name"),
    angle: angleTextToNumber(attr(sat, "angle")),
    selected: intAttr(sat, "selected", 1),
    lnb1,
    lnb2,
    diseqc,
    original_lnb1: intAttr(sat, "orv_nsvc_lnb1", -1),
    original_lnb2: intAttr(sat, "orv_nsvc_lnb2", -1),
  };
}

function serviceObject(channel, type, transponderKey, masks) {
  const row = readRaw(channel);
  const key = ensureNsvcKey(channel, "svc");
  const isCas = channel.hasAttribute("orv_nsvc_is_cas")
    ? int(channel.getAttribute("orv_nsvc_is_cas"))
    : int(attr(channel, "ca_type")) !== 0 ? 1 : 0;
  return {
    client_key: key,
    original_id: intAttr(channel, "orv_nsvc_id", -1),
    type,
    transponder_key: transponderKey,
    name: exportText(channel, "name", row, "name"),
    service_id: int(attr(channel, "service_id")),
    lcn: int(attr(channel, "lcn")),
    pmt_pid: int(attr(channel, "pmt")),
    pcr_pid: int(attr(channel, "pcr")),
    video_pid: int(attr(channel, "video")),
    audio_pid: int(attr(channel, "audio")),
    subtitle_pid: int(attr(channel, "sub")),
    cas_system: int(attr(channel, "ca_type")),
    is_skip: int(attr(channel, "skip")),
    is_cas: isCas,
    is_lock: int(attr(channel, "locked")),
    is_hd: int(attr(channel, "HD")),
    video_stream_type: int(attr(channel, "video_type")),
    audio_stream_type: int(attr(channel, "audio_type")),
    favorite_index: masks.get(key) ?? 0,
    provider: exportText(channel, "provider", row, "provider"),
  };
}

// The save request of an NSVC project ({channelDoc, favDoc, format, meta, fileName}).
export function buildNsvcExportPayload(project, nameOverride = "") {
  if (project.format !== NSVC_FORMAT) throw new Error("The current project is not an NSVC channel list.");
  const token = project.meta?.token;
  if (!token) throw new Error("The NSVC editing session expired. Reopen the original file.");
  const doc = project.channelDoc;

  const sats = satelliteNodes(doc);
  const lnbRows = new Map(rows(project.meta?.snapshot?.lnbs).map((row) => [row.id, row]));
  const satellites = sats.map((sat) => satelliteObject(sat, lnbRows));

  const entries = new TransponderIndex(projectFormat(NSVC_FORMAT).tpLink);
  const transponders = [];
  sats.forEach((sat, s) => {
    for (const tp of transponderNodes(sat)) {
      const key = ensureNsvcKey(tp, "tp");
      entries.add({ tp, sat, key });
      transponders.push({
        client_key: key,
        original_id: intAttr(tp, "orv_nsvc_id", -1),
        satellite_key: satellites[s].client_key,
        frequency: int(attr(tp, "freq")),
        symbol_rate: int(attr(tp, "symbolrate")),
        polar_qam: attr(tp, "polar").toUpperCase() === "V" ? 1 : 0,
        name: nsvcDisplayForExport(tp, "orv_nsvc_name"),
      });
    }
  });

  const masks = nsvcFavoriteMasks(project.favDoc);
  const services = [];
  const addServices = (listTag, type) => {
    for (const channel of channelRecords(doc, listTag)) {
      const entry = entries.find(channel);
      if (!entry) throw new Error(`Channel “${attr(channel, "name")}” has no matching transponder.`);
      services.push(serviceObject(channel, type, entry.key, masks));
    }
  };
  addServices("dvbs_video_list", 0);
  addServices("dvbs_radio_list", 1);

  const favorites = favoriteGroups(project.favDoc).map((group, i) => ({
    original_id: intAttr(group, "orv_nsvc_id", i),
    name: nsvcDisplayForExport(group, "favName"),
  }));

  return {
    token,
    name: nameOverride || project.fileName || DEFAULT_NAME,
    satellites,
    transponders,
    services,
    favorites,
  };
}

// The container check of validation: the request must build and carry every channel record.
export function checkNsvcContainer(project) {
  const payload = buildNsvcExportPayload(project);
  if (payload.services.length !== channelNodes(project.channelDoc).length) {
    throw new Error("NSVC service count changed while preparing the export.");
  }
}
