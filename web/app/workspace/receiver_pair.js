// The receiver-safe copy of the pair: each service once, favourites placed so that main-list order gives
// the chosen favourite order, the favourites file in receiver form; verified before anyone writes it.
import { state } from "./state.js";
import { attr, finish } from "./helpers.js";
import { copyWithoutContent, ensureSection, piecesText, serializingPieces } from "./xml.js";
import { checkReadsBack } from "./xml_check.js";
import { rawChannelKey } from "./channel_models.js";
import { keysNow } from "./model_updates.js";
import { favoriteMaskFromGroups, favoriteMaskReader } from "./favorite_masks.js";
import { favoriteGroupNodes, favoriteRecords, groupNumberOf, recordGroupNumber } from "./favorite_groups.js";
import { normalizeFavoriteName } from "./favorite_matching.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";
import { recordLines } from "./record_lines.js";
import { arrangeChildren } from "./arrange_children.js";

const MAIN_LABEL = "Prepared receiver channel XML";
const FAV_LABEL = "Prepared receiver favorites XML";
const RECORDS_A_STEP = 10000;
const LISTS = [
  ["dvbs_video_list", "tv"],
  ["dvbs_radio_list", "radio"],
];

// Groups in number order; per service its groups, first record and mask; per group its services in order;
// `priority`, every favourite service in group order (first group's order first).
export function collectReceiverFavoritePlan(doc, keyOf = keysNow()) {
  const groups = favoriteGroupNodes(doc)
    .map((node, position) => ({ node, number: groupNumberOf(node, position), position }))
    .sort((a, b) => a.number - b.number || a.position - b.position);
  const groupRank = new Map();
  groups.forEach((group, rank) => {
    if (!groupRank.has(group.number)) groupRank.set(group.number, rank);
  });

  const byKey = new Map();
  const membersByGroup = new Map();
  for (const { node, type } of favoriteRecords(doc)) {
    const number = recordGroupNumber(node);
    if (!groupRank.has(number)) continue;
    const key = keyOf(node, type);
    const entry = byKey.get(key);
    if (!entry) byKey.set(key, { key, type, groups: [number], firstNode: node });
    else if (!entry.groups.includes(number)) entry.groups.push(number);
    if (!membersByGroup.has(number)) membersByGroup.set(number, new Set());
    membersByGroup.get(number).add(key);
  }
  let multiGroupChannels = 0;
  for (const entry of byKey.values()) {
    entry.groups.sort((a, b) => groupRank.get(a) - groupRank.get(b));
    entry.mask = favoriteMaskFromGroups(entry.groups);
    if (entry.groups.length > 1) multiGroupChannels++;
  }

  const orderedByGroup = new Map();
  for (const [number, keys] of membersByGroup) orderedByGroup.set(number, Array.from(keys));
  const listed = new Set();
  const priority = [];
  for (const group of groups) {
    for (const key of orderedByGroup.get(group.number) ?? []) {
      if (!listed.has(key)) {
        listed.add(key);
        priority.push(key);
      }
    }
  }
  return { groups, groupRank, byKey, orderedByGroup, priority, multiGroupChannels };
}

// Which of several main records of one service survives: the one its first favourites record points at.
export function chooseCanonicalMainNode(records, favoriteNode) {
  if (records.length === 1) return records[0];
  if (!favoriteNode) return records.find((node) => attr(node, "fav", "0") !== "0") ?? records[0];
  const lcn = attr(favoriteNode, "lcn");
  const defaultId = attr(favoriteNode, "default_id");
  const name = normalizeFavoriteName(attr(favoriteNode, "name"));
  const same = (node, attribute, value) => attr(node, attribute) === value;
  const sameName = (node) => normalizeFavoriteName(attr(node, "name")) === name;
  return (
    records.find((node) => same(node, "lcn", lcn) && same(node, "default_id", defaultId)) ??
    records.find((node) => same(node, "default_id", defaultId) && sameName(node)) ??
    records.find((node) => same(node, "lcn", lcn)) ??
    records.find(sameName) ??
    records[0]
  );
}

// Answers whether the value changed.
function setChanged(node, name, value) {
  if (node.getAttribute(name) === value) return false;
  node.setAttribute(name, value);
  return true;
}

// A main record the receiver-safe file leaves out, beside the record of the same service it keeps.
function leftOutService(node, kept, type) {
  return {
    type,
    name: attr(node, "name"),
    keptName: attr(kept, "name"),
    sid: attr(node, "service_id"),
    freq: attr(node, "freq"),
    angle: attr(node, "angel"),
    lcn: attr(node, "lcn"),
  };
}

// Where the records of one list of the open document go in the receiver-safe file: duplicates merged,
// favourites moved into the favourite slots in priority order. `placed[slot]` is the index of the key
// whose canonical record fills the slot. In steps of a few thousand records.
function* planningReceiverSafeSection(source, type, plan, keyOf) {
  const records = Array.from(source.children);
  const recordsByKey = new Map();
  for (let i = 0; i < records.length; i++) {
    const node = records[i];
    const key = keyOf(node, type);
    const same = recordsByKey.get(key);
    if (same) same.push(node);
    else recordsByKey.set(key, [node]);
    if ((i + 1) % RECORDS_A_STEP === 0) yield;
  }
  yield;
  const keys = Array.from(recordsByKey.keys());
  const canonical = keys.map((key) => chooseCanonicalMainNode(recordsByKey.get(key), plan.byKey.get(key)?.firstNode));
  const slotLcn = canonical.map((node) => attr(node, "lcn"));
  yield;

  const slotOfKey = new Map(keys.map((key, slot) => [key, slot]));
  const favoriteKeys = plan.priority.filter((key) => slotOfKey.has(key));
  const favoriteSlots = keys.flatMap((key, slot) => (plan.byKey.has(key) ? [slot] : []));
  const placed = keys.map((_, slot) => slot);
  let movedFavorites = 0;
  favoriteKeys.forEach((key, i) => {
    const own = slotOfKey.get(key);
    placed[favoriteSlots[i]] = own;
    if (favoriteSlots[i] !== own) movedFavorites++;
  });
  return { records, recordsByKey, keys, canonical, slotLcn, placed, movedFavorites };
}

// The plan of each list of the open main list that has one: {tag, type, section}.
function* planningSections(plan, keyOf) {
  const sections = [];
  for (const [tag, type] of LISTS) {
    const source = state.channelDoc.getElementsByTagName(tag)[0];
    if (source) sections.push({ tag, type, section: yield* planningReceiverSafeSection(source, type, plan, keyOf) });
  }
  return sections;
}

const movedIn = (sections) => sections.reduce((n, { section }) => n + section.movedFavorites, 0);

// How many favourite channels a receiver-safe save of the open pair moves, without preparing it.
export function favoritesMovedBySave() {
  const keyOf = keysNow();
  return movedIn(finish(planningSections(collectReceiverFavoritePlan(state.favDoc, keyOf), keyOf)));
}

// Whether the list is already in receiver-safe form: each service once, in place, with its mask.
function alreadyReceiverSafe({ records, keys, placed, canonical }, plan) {
  if (records.length !== keys.length) return false;
  return placed.every((index, slot) => index === slot && attr(canonical[slot], "fav", "0") === (plan.byKey.get(keys[slot])?.mask ?? "0"));
}

// The main-list records the receiver-safe file leaves out, beside the ones it keeps.
function leftOutOf({ keys, recordsByKey, canonical }, type) {
  const leftOut = [];
  keys.forEach((key, index) => {
    const same = recordsByKey.get(key);
    if (same.length < 2) return;
    const kept = canonical[index];
    for (const node of same) if (node !== kept) leftOut.push(leftOutService(node, kept, type));
  });
  return leftOut;
}

// One list of the receiver-safe copy, each slot keeping its channel number so the receiver's sort by
// `lcn` agrees, in steps. Records are copied one by one into the copy's emptied list, in their new order;
// `copiedKeys` receives each copy's identity key, `sources` its record in the open document, and
// `changedCopies` the copies whose attributes differ from their record's.
function* copyingReceiverSafeSection(copy, listTag, section, plan, { copiedKeys, sources, changedCopies }) {
  const { keys, canonical, slotLcn, placed } = section;
  const list = copy.getElementsByTagName(listTag)[0];
  // Attributes are set only where they change: a copied element's first change copies all its attributes.
  const written = copy.createDocumentFragment();
  for (let slot = 0; slot < placed.length; slot++) {
    const index = placed[slot];
    const record = copy.importNode(canonical[index], true);
    let changed = setChanged(record, "fav", plan.byKey.get(keys[index])?.mask ?? "0");
    if (slotLcn[slot] !== "") changed = setChanged(record, "lcn", slotLcn[slot]) || changed;
    if (changed) changedCopies.add(record);
    copiedKeys.set(record, keys[index]);
    sources.set(record, canonical[index]);
    written.appendChild(record);
    if ((slot + 1) % RECORDS_A_STEP === 0) yield;
  }
  list.appendChild(written);
}

// The favourites file in receiver form: each favourite service once per list, in prepared main-list order.
// Copied without its records, which are replaced at once; the pair's closing check reads the result back.
// Answers the document and, per record, the main-list record it copies (whose written line it shares).
function buildReceiverFavoriteDocument(channelDoc, favDoc, plan, keyOf) {
  const copy = copyWithoutContent(favDoc, LISTS.map(([tag]) => tag));
  const sources = new Map();
  for (const [tag, type] of LISTS) {
    const target = ensureSection(copy, tag, "");
    const records = copy.createDocumentFragment();
    const source = channelDoc.getElementsByTagName(tag)[0];
    for (const node of source ? source.children : []) {
      const entry = plan.byKey.get(keyOf(node, type));
      if (!entry) continue;
      const record = copy.importNode(node, true);
      setChanged(record, "fav", entry.mask);
      records.appendChild(record);
      sources.set(record, node);
    }
    target.replaceChildren(records);
  }
  return { favCopy: copy, sources };
}

// Per plan group, the services the main list's masks put in it against those the plan expects; no repeats.
export function verifyReceiverPair(channelDoc, plan, keyOf = rawChannelKey) {
  const counts = new Map(plan.groups.map((group) => [group.number, 0]));
  const seen = new Set();
  let duplicates = 0;
  const groupsOfMask = favoriteMaskReader();
  for (const { node, type } of favoriteRecords(channelDoc)) {
    const key = keyOf(node, type);
    if (seen.has(key)) duplicates++;
    else seen.add(key);
    for (const text of groupsOfMask(attr(node, "fav"))) {
      const number = Number(text);
      if (counts.has(number)) counts.set(number, counts.get(number) + 1);
    }
  }
  const expected = new Map();
  const mismatches = [];
  for (const [number, count] of counts) {
    const want = plan.orderedByGroup.get(number)?.length ?? 0;
    expected.set(number, want);
    if (count !== want) mismatches.push(`Group ${number}: expected ${want}, channel list has ${count}`);
  }
  if (duplicates) mismatches.push(`${duplicates} duplicate technical service(s) remain in channel_list.xml`);
  return {
    ok: mismatches.length === 0,
    counts: Object.fromEntries(counts),
    expected: Object.fromEntries(expected),
    mismatches,
  };
}

// The main list of the receiver-safe pair: the open main list itself when it is already in that form (as
// after a save), else a copy. `mainSources` maps each copied record to the open record it copies. In steps.
function* preparingMainList(plan, keysOfOpen) {
  const counted = yield* planningSections(plan, keysOfOpen);
  const result = {
    duplicatesRemoved: counted.reduce((n, { section }) => n + section.records.length - section.keys.length, 0),
    movedFavorites: movedIn(counted),
    leftOut: counted.flatMap(({ section, type }) => leftOutOf(section, type)),
  };
  yield;
  if (counted.every(({ section }) => alreadyReceiverSafe(section, plan))) {
    return { ...result, channelDoc: state.channelDoc, mainSources: null, keyOf: keysOfOpen, lineOf: (node) => node };
  }
  // Copied rather than written and parsed: the closing check writes the result and reads it back.
  const channelDoc = copyWithoutContent(state.channelDoc, LISTS.map(([tag]) => tag));
  const made = { copiedKeys: new Map(), sources: new Map(), changedCopies: new Set() };
  for (const { tag, section } of counted) yield* copyingReceiverSafeSection(channelDoc, tag, section, plan, made);
  return {
    ...result,
    channelDoc,
    mainSources: made.sources,
    keyOf: (node, type) => made.copiedKeys.get(node) ?? rawChannelKey(node, type),
    // The open record whose line a copy shares, when the copy changed nothing.
    lineOf: (node) => (made.changedCopies.has(node) ? null : made.sources.get(node)),
  };
}

// The check of a text made in pieces that it reads back, at once.
function readBackCheck(doc, label) {
  const pieces = [];
  return { add: (piece) => pieces.push(piece), end: () => checkReadsBack(doc, piecesText(pieces), label) };
}

// Normalises the workspace pair, then builds and verifies the receiver-safe documents: the open main
// list itself or a copy of it, and a new favourites list. A step at each yield, so that a caller can let
// the page draw between them; the documents must not change until the last step has run.
// `checkText(doc, label)` checks that each text reads back, given the text piece by piece as it is made
// (`add(piece)`, then `end()`; by default at its end); what `end()` answers comes along as
// `checkedChannel` and `checkedFav`.
export function* preparingDevicePair({ checkText = readBackCheck } = {}) {
  if (!state.channelDoc) throw new Error("The channel-list workspace is missing.");
  if (!state.favDoc) throw new Error("Favorites XML is required for pair export.");
  const normalized = normalizeFavoritePair();
  const keysOfOpen = keysNow();
  const plan = collectReceiverFavoritePlan(state.favDoc, keysOfOpen);
  yield;
  const main = yield* preparingMainList(plan, keysOfOpen);
  yield;
  const { channelDoc, keyOf, duplicatesRemoved, movedFavorites, leftOut } = main;
  const { favCopy, sources } = buildReceiverFavoriteDocument(channelDoc, state.favDoc, plan, keyOf);
  yield;
  const verification = verifyReceiverPair(channelDoc, plan, keyOf);
  if (!verification.ok) throw new Error(`Receiver-safe export validation failed: ${verification.mismatches.join("; ")}`);
  yield;
  // The texts go along: they are what saving the prepared documents writes, already known to read back.
  // Lines of open records unchanged since they were last written are taken as they were; a favourites
  // record is its main record with the same mask: its line is the main record's line.
  const kept = recordLines();
  const lines = new Map();
  const channelCheck = checkText(channelDoc, MAIN_LABEL);
  const channelRecords = {
    known: (node) => kept.get(main.lineOf(node)),
    wrote(node, line) {
      lines.set(node, line);
      const record = main.lineOf(node);
      if (record) kept.set(record, line);
    },
  };
  const channelPieces = yield* serializingPieces(channelDoc, channelRecords, channelCheck.add);
  const checkedChannel = channelCheck.end();
  yield;
  const favCheck = checkText(favCopy, FAV_LABEL);
  const favPieces = yield* serializingPieces(favCopy, { known: (record) => lines.get(sources.get(record)) }, favCheck.add);
  const checkedFav = favCheck.end();
  return {
    checkedChannel,
    checkedFav,
    channelDoc,
    mainSources: main.mainSources,
    favDoc: favCopy,
    channelPieces,
    favPieces,
    renumbered: normalized.renumbered,
    membershipChanges: normalized.membershipChanges,
    canonicalizedMain: normalized.canonicalizedMain,
    multiGroupMemberships: normalized.multiGroupMemberships,
    duplicateRecordsCollapsed: duplicatesRemoved,
    duplicatesRemoved,
    leftOut,
    movedFavorites,
    multiGroupChannels: plan.multiGroupChannels,
    verification,
  };
}

// The same in one go.
export const prepareDevicePair = () => finish(preparingDevicePair());

// After a save, the open main list becomes the list as written: the records the file left out go, the
// others take the file's order and its favourite masks and channel numbers. Done on the open records
// themselves, so the change is one undo step like any edit. Answers how many records changed.
export function adoptWrittenMainList(prepared) {
  if (!prepared.mainSources) return 0;
  let changed = 0;
  for (const [tag] of LISTS) {
    const list = state.channelDoc.getElementsByTagName(tag)[0];
    const written = prepared.channelDoc.getElementsByTagName(tag)[0];
    if (!list || !written) continue;
    const order = Array.from(written.children, (copy) => {
      const record = prepared.mainSources.get(copy);
      for (const name of ["fav", "lcn"]) {
        const value = copy.getAttribute(name);
        if (value !== null && record.getAttribute(name) !== value) {
          record.setAttribute(name, value);
          changed++;
        }
      }
      return record;
    });
    const kept = new Set(order);
    for (const record of Array.from(list.children)) {
      if (kept.has(record)) continue;
      record.remove();
      changed++;
    }
    changed += arrangeChildren(list, order);
  }
  return changed;
}

// What the last receiver-safe save or export left out of the file it wrote, for the diagnostics view.
export function recordSaveOmissions(fileName, leftOut) {
  state.savedOmissions = leftOut.length ? { fileName, services: leftOut } : null;
  // The findings shown so far do not list them yet.
  state.diagnostics = null;
}
