// Silent repair of what can be corrected without asking; what cannot is counted and left in place.
import { state } from "./state.js";
import { attr, finish, int, numberValue, setAttributes } from "./helpers.js";
import { angleNumberToText, ensureSection, favDocTemplate, normalizePolar } from "./xml.js";
import { readRaw } from "./raw_store.js";
import { emitWorkspace } from "./events.js";
import { markDirty, rebuildModels, sameProject, savePoint, unchangedSince } from "./models.js";
import { keysNow } from "./model_updates.js";
import { recordStep } from "./history.js";
import { favoriteGroupLimit } from "./favorite_masks.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";
import {
  buildRelaxedFavoriteIndex,
  favoriteOccurrence,
  preferredMainModelForFavoriteNode,
  relaxedMainModelForFavorite,
} from "./favorite_matching.js";
import { acceptOwnChanges, sanitizeDocumentXml, xmlSafeText } from "./xml_safe.js";
import { domSatelliteByAngle, syncChannelToTp, tpChannelValues } from "./transponder_links.js";
import { transponderIndex } from "./transponder_index.js";
import { channelsToRepair, noteRepaired } from "./repair_scope.js";
import {
  channelNodes,
  firstSection,
  isBlank,
  readsAsPosition,
  satelliteNodes,
  transponderNodes,
} from "./list_nodes.js";
import { favoriteGroupNodes } from "./favorite_groups.js";

const NAME_FIELDS = ["Name", "name.display", "name", "svc_name", "SvcName", "Provider"];

function recordField(record, path) {
  return path.split(".").reduce((value, key) => (value && typeof value === "object" ? value[key] : undefined), record);
}

// The first name a source record holds, with what XML cannot hold taken out: the repair writes only
// values known to be safe.
export function rawDisplayName(node) {
  const record = readRaw(node);
  for (const path of NAME_FIELDS) {
    const value = recordField(record, path);
    const text = typeof value === "string" ? xmlSafeText(value).trim() : "";
    if (text) return text;
  }
  return "";
}

// Counted fields make the total; the sanitised attributes and unresolved channels are reported beside it.
const COUNTED = ["sections", "names", "satellites", "transponders", "relinked", "createdTp", "favoriteLinks", "favoriteDuplicates", "groups"];

function emptyReport() {
  return Object.fromEntries([...COUNTED, "xmlSanitized", "unresolved", "total"].map((field) => [field, 0]));
}

function ensureCounted(report, doc, tag, after) {
  if (firstSection(doc, tag)) return;
  ensureSection(doc, tag, after);
  report.sections++;
}

function repairSections(report, requirePair) {
  const main = state.channelDoc;
  ensureCounted(report, main, "satellite", "");
  ensureCounted(report, main, "fav_group", "satellite");
  ensureCounted(report, main, "dvbs_video_list", "");
  ensureCounted(report, main, "dvbs_radio_list", "");
  if (!state.favDoc && (state.embeddedFavorites || requirePair)) {
    state.favDoc = favDocTemplate();
    state.favFileName = state.embeddedFavorites ? "Embedded favorites" : "fav_list.xml";
    state.source = { ...state.source, fav: state.embeddedFavorites ? "embedded" : "new" };
    report.sections++;
  }
  if (state.favDoc) {
    for (const tag of ["fav_group", "dvbs_video_list", "dvbs_radio_list"]) ensureCounted(report, state.favDoc, tag, "");
  }
}

// The source record's value (its first field, else its second) as text, when it is a positive number.
function positiveSourceValue(record, [first, second]) {
  const value = record[first] ?? record[second];
  return numberValue(value, 0) > 0 ? String(value) : null;
}

function repairTransponder(report, tp) {
  let record;
  const source = () => (record ??= readRaw(tp));
  for (const [name, fields] of [
    ["freq", ["Freq", "frequency"]],
    ["symbolrate", ["SR", "symbol_rate"]],
  ]) {
    if (int(attr(tp, name)) > 0) continue;
    const value = positiveSourceValue(source(), fields);
    if (value === null) continue;
    tp.setAttribute(name, value);
    report.transponders++;
  }
  const polar = attr(tp, "polar");
  const normal = normalizePolar(polar.trim() !== "" ? polar : source().Pol ?? source().polar_qam);
  if (normal !== polar) {
    tp.setAttribute("polar", normal);
    report.transponders++;
  }
}

// Returns the number of uncounted changes (oscillator frequencies).
function repairSatellites(report) {
  let quiet = 0;
  satelliteNodes().forEach((sat, i) => {
    if (isBlank(attr(sat, "name"))) {
      sat.setAttribute("name", rawDisplayName(sat) || `Satellite ${i + 1}`);
      report.names++;
    }
    if (!readsAsPosition(attr(sat, "angle"))) {
      const record = readRaw(sat);
      sat.setAttribute("angle", angleNumberToText(numberValue(record.Angle ?? record.angle, 0)));
      report.satellites++;
    }
    for (const [name, value] of [["LNB", "9750"], ["LNB2", "10600"]]) {
      if (int(attr(sat, name)) > 0) continue;
      sat.setAttribute(name, value);
      quiet++;
    }
    for (const tp of transponderNodes(sat)) repairTransponder(report, tp);
  });
  return quiet;
}

function createElement(doc, tag, attributes) {
  const element = doc.createElement(tag);
  setAttributes(element, Object.entries(attributes));
  return element;
}

// One recovered satellite per position: a channel whose angle does not read as one goes to 0.0E.
function satelliteForChannel(report, node, stamp) {
  const angel = attr(node, "angel");
  const position = readsAsPosition(angel) ? angel : "0.0E";
  const existing = domSatelliteByAngle(position);
  if (existing) return existing;
  const sat = createElement(state.channelDoc, "sat", {
    name: `Recovered ${position}`,
    angle: position,
    LNB: "9750",
    LNB2: "10600",
    LNBPower: "1",
    _22kHz: "2",
    DiSeqc: "0",
    selected: "1",
    orv_index: "-1",
    orv_nsvc_id: "-1",
    orv_nsvc_key: `sat-recovered-${stamp}-${report.createdTp}`,
  });
  firstSection(state.channelDoc, "satellite").appendChild(sat);
  report.satellites++;
  return sat;
}

const TUNING = ["angel", "freq", "symbolrate", "polar"];

// Returns whether attaching the record to a transponder it already had changed it; not every such change is counted.
function repairChannel(report, node, transponders, stamp) {
  if (isBlank(attr(node, "name"))) {
    node.setAttribute("name", rawDisplayName(node) || `Service ${attr(node, "service_id", "0")}`);
    report.names++;
  }
  const entry = transponders.find(node);
  if (entry) {
    const changed = syncChannelToTp(node, entry.tp, entry.sat, (entry.values ??= tpChannelValues(entry.tp, entry.sat)));
    if (!changed.length) return false;
    if (changed.some((name) => TUNING.includes(name))) report.relinked++;
    return true;
  }
  const freq = int(attr(node, "freq"));
  const symbolrate = int(attr(node, "symbolrate"));
  if (freq <= 0 || symbolrate <= 0) {
    report.unresolved++;
    return false;
  }
  const sat = satelliteForChannel(report, node, stamp);
  const tp = createElement(state.channelDoc, "TP", {
    freq: String(freq),
    symbolrate: String(symbolrate),
    polar: normalizePolar(attr(node, "polar")),
    fec: "Auto",
    orv_index: "-1",
    orv_nsvc_id: "-1",
    orv_nsvc_key: `tp-recovered-${stamp}-${report.createdTp}`,
  });
  sat.appendChild(tp);
  syncChannelToTp(node, tp, sat);
  transponders.add({ tp, sat });
  report.createdTp++;
  return false;
}

function repairGroups(report) {
  const valid = new Set();
  favoriteGroupNodes(state.favDoc)
    .slice(0, favoriteGroupLimit())
    .forEach((group, i) => {
      const position = String(i + 1);
      if (attr(group, "numble") !== position) report.groups++;
      if (isBlank(attr(group, "favName"))) {
        group.setAttribute("favName", `FAV${position.padStart(2, "0")}`);
        report.names++;
      }
      valid.add(attr(group, "numble", position));
    });
  return valid;
}

const KEPT_ON_RELINK = ["orv_ref", "orv_nsvc_group_id"];

function relinkFavorite(node, model, group) {
  const copy = state.favDoc.importNode(model.node, true);
  copy.setAttribute("fav", group);
  for (const name of KEPT_ON_RELINK) if (node.hasAttribute(name)) copy.setAttribute(name, node.getAttribute(name));
  node.replaceWith(copy);
}

function matchFavorite(node, type, relaxedIndex, keyOf) {
  return preferredMainModelForFavoriteNode(node, keyOf) ?? relaxedMainModelForFavorite(node, type, relaxedIndex());
}

// Each record is keyed before it is changed, so its model's key stands for it.
function repairFavoriteRecords(report, validGroups, relaxedIndex, type, selector) {
  const seen = new Set();
  const keyOf = keysNow();
  for (const node of Array.from(state.favDoc.querySelectorAll(selector))) {
    const group = attr(node, "fav");
    const model = validGroups.has(group) ? matchFavorite(node, type, relaxedIndex, keyOf) : null;
    if (!model) {
      report.unresolved++;
      continue;
    }
    const key = model.key;
    const occurrence = favoriteOccurrence(group, key, node);
    if (seen.has(occurrence)) {
      node.remove();
      report.favoriteDuplicates++;
      continue;
    }
    seen.add(occurrence);
    if (keyOf(node, type) !== key) {
      relinkFavorite(node, model, group);
      report.favoriteLinks++;
    }
  }
}

// The favourites' records, one list a step, then the pair brought into form.
function* repairingFavorites(report, own) {
  const validGroups = repairGroups(report);
  // Built once, and only when a record does not match exactly: on a sound list that is never.
  let index = null;
  const relaxedIndex = () => (index ??= buildRelaxedFavoriteIndex());
  repairFavoriteRecords(report, validGroups, relaxedIndex, "tv", "dvbs_video_list > channel");
  yield* pauseAfter(own);
  if (own.gone) return;
  repairFavoriteRecords(report, validGroups, relaxedIndex, "radio", "dvbs_radio_list > channel");
  yield* pauseAfter(own);
  if (own.gone) return;
  // Rebuilt here whatever was counted: normalising replaces the channel models, and the indexes must follow.
  normalizeFavoritePair({ rebuild: true });
}

// The repair's corrections take their values from the safe documents or are safe themselves: they need
// no check of their own. An edit made during a pause is among the changes from then on, so that the
// repair's later corrections are then left to be checked with it; after another list was opened or a
// new session begun meanwhile, the repair ends there.
function acceptOwn(own) {
  if (!own.alone) return;
  acceptOwnChanges(state.channelDoc);
  acceptOwnChanges(state.favDoc);
}

function* pauseAfter(own) {
  acceptOwn(own);
  const point = savePoint();
  yield;
  if (!unchangedSince(point)) own.alone = false;
  if (!sameProject(point)) own.gone = true;
}

const countedTotal = (report) => COUNTED.reduce((sum, field) => sum + report[field], 0);

// The repair in steps (a generator), so that a caller can let the page draw between them; each step
// leaves the lists in a sound state. Answers the report.
export function* repairingWorkspace({ silent = false, requirePair = false } = {}) {
  const report = emptyReport();
  if (!state.channelDoc?.documentElement) return report;
  const scope = channelsToRepair();

  repairSections(report, requirePair);
  report.xmlSanitized = sanitizeDocumentXml(state.channelDoc) + sanitizeDocumentXml(state.favDoc);
  let quiet = repairSatellites(report);
  const transponders = transponderIndex();
  const stamp = Date.now();
  const looked = scope ?? channelNodes();
  const unattached = [];
  for (const node of looked) {
    const before = report.unresolved;
    if (repairChannel(report, node, transponders, stamp)) quiet++;
    if (report.unresolved > before) unattached.push(node);
  }
  noteRepaired(looked, unattached, scope === null);
  // Skipped when the documents are as they were: the models are current then, and on a long list a rebuild is costly.
  if (quiet + report.xmlSanitized + countedTotal(report) > 0) rebuildModels({ keepSelection: true });
  const own = { alone: true };
  if (state.favDoc) {
    yield* pauseAfter(own);
    if (!own.gone) yield* repairingFavorites(report, own);
    if (own.gone) return report;
  }
  acceptOwn(own);
  report.total = countedTotal(report);
  if (report.total !== 0) {
    // The page words the report: it listens for "repaired".
    markDirty(state.favDoc ? "both" : "channel", null);
    if (!state.favDoc) rebuildModels({ keepSelection: true });
    emitWorkspace("repaired", { report, silent });
  }
  return report;
}

export const autoRepairWorkspace = (options) => finish(repairingWorkspace(options));

// The repair as one undo step, kept only when something was corrected.
export function repairAsUndoStep(label, options) {
  return recordStep(label, () => autoRepairWorkspace(options), (report) => report.total > 0);
}
