// A list as plain data for comparing it with another: satellites, transponders, favourite groups and
// channels with their technical identity, place and memberships, read once from its documents.
import { attr, finish, int } from "./helpers.js";
import { angleTextToNumber, normalizePolar } from "./xml.js";
import { favoriteGroupNodes, favoriteRecords, groupNumberOf, recordGroupNumber } from "./favorite_groups.js";
import { favoriteMaskReader } from "./favorite_masks.js";
import { rawChannelKey } from "./channel_models.js";
import { state } from "./state.js";
import { currentModels } from "./model_updates.js";

const LISTS = [
  ["tv", "dvbs_video_list > channel"],
  ["radio", "dvbs_radio_list > channel"],
];

// Tenths of a degree east, so 19.2E and 19.2 e are one position; an unreadable angle keeps its text.
function positionOf(angle) {
  try {
    return String(angleTextToNumber(angle));
  } catch {
    return String(angle ?? "").trim().toUpperCase();
  }
}

const ASCII = /^[\x20-\x7e]*$/;

// Case, accents, blanks and punctuation do not tell names apart; "HD" and digits do.
export function comparisonName(name) {
  const text = String(name ?? "");
  if (ASCII.test(text)) return text.toLowerCase().replace(/[^a-z0-9]+/g, "");
  return text
    .normalize("NFKD")
    .replace(/\p{M}+/gu, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, "");
}

function satellitesOf(doc) {
  const satellites = [];
  const transponders = [];
  for (const node of doc.querySelectorAll("satellite > sat")) {
    const position = positionOf(attr(node, "angle"));
    satellites.push({ node, name: attr(node, "name"), angle: attr(node, "angle"), position });
    for (const tp of node.children) {
      if (tp.nodeName !== "TP") continue;
      const freq = int(attr(tp, "freq"));
      const sr = int(attr(tp, "symbolrate"));
      const polar = normalizePolar(attr(tp, "polar"));
      transponders.push({ node: tp, position, angle: attr(node, "angle"), freq, sr, polar, key: `${position}|${freq}|${polar}|${sr}` });
    }
  }
  return { satellites, transponders };
}

// Group numbers of each record key: from the favourites list when there is one, else from the masks.
function membershipsOf(favDoc) {
  if (!favDoc) return null;
  const byKey = new Map();
  for (const { node, type } of favoriteRecords(favDoc)) {
    const key = rawChannelKey(node, type);
    if (!byKey.has(key)) byKey.set(key, new Set());
    byKey.get(key).add(recordGroupNumber(node));
  }
  return byKey;
}

// The keys a comparison pairs and compares a channel by, made once with its entry; `position` reads an
// angle's position.
export function withComparisonKeys(entry, position = positionOf) {
  const { type, angle, freq, polar, sr, sid, name, groups } = entry;
  entry.match = comparisonName(name);
  entry.technical = `${type}|${position(angle)}|${freq}|${polar}|${sr}|${sid}`;
  entry.identity = `${entry.technical}|${entry.match}`;
  entry.groupsText = groups.join("\n");
  entry.tuning = `${freq} ${polar} ${sr}`;
  return entry;
}

// The snapshot's form of a channel, completing `fields`; `numbers` are its group numbers.
function channelEntry(fields, numbers, { groupName, position }) {
  fields.groups = numbers.length ? numbers.map((n) => groupName.get(Number(n)) ?? String(n)).sort() : [];
  return withComparisonKeys(fields, position);
}

// Angle text → position, for one snapshot: a list has few angles and many channels on each.
function positionsOf() {
  const positions = new Map();
  return (angle) => {
    if (!positions.has(angle)) positions.set(angle, positionOf(angle));
    return positions.get(angle);
  };
}

function groupsOf(doc) {
  const groups = favoriteGroupNodes(doc).map((node, position) => ({ node, name: attr(node, "favName"), number: groupNumberOf(node, position), position }));
  return { groups, groupName: new Map(groups.map((group) => [group.number, group.name])) };
}

// What a snapshot reads of the documents besides the channels: satellites, transponders, groups.
function frameOf(channelDoc, groupDoc) {
  return { ...satellitesOf(channelDoc), ...groupsOf(groupDoc) };
}

// Entries made between two pauses when a snapshot is made in steps.
const ENTRIES_A_STEP = 4000;

// A list as plain data, in steps (a generator): its channels come as [type, items]; `entries(context)`
// answers the function that gives an item's entry (a new object each time, which takes its place in the
// list here) from `entryOf(item, type)`.
function* snapshotting({ satellites, transponders, groups, groupName }, lists, entries) {
  const entryOf = entries({ groups, groupName, groupsOfMask: favoriteMaskReader(groups.length || undefined), position: positionsOf() });
  const channels = [];
  for (const [type, items] of lists) {
    let place = 0;
    for (const item of items) {
      const entry = entryOf(item, type);
      entry.position = ++place;
      channels.push(entry);
      if (channels.length % ENTRIES_A_STEP === 0) yield;
    }
  }
  return { satellites, transponders, groups, channels };
}

// A list's documents as plain data, in steps.
export function listSnapshotting({ channelDoc, favDoc = null }) {
  const memberships = membershipsOf(favDoc);
  const lists = LISTS.map(([type, selector]) => [type, channelDoc.querySelectorAll(selector)]);
  return snapshotting(frameOf(channelDoc, favDoc ?? channelDoc), lists, (context) => (node, type) =>
    channelEntry(
      {
        node,
        type,
        name: attr(node, "name"),
        angle: attr(node, "angel"),
        freq: int(attr(node, "freq")),
        sr: int(attr(node, "symbolrate")),
        polar: normalizePolar(attr(node, "polar")),
        sid: int(attr(node, "service_id")),
        locked: attr(node, "locked") === "1",
      },
      memberships ? Array.from(memberships.get(rawChannelKey(node, type)) ?? []) : context.groupsOfMask(attr(node, "fav", "0")),
      context,
    ),
  );
}

export const listSnapshot = (docs) => finish(listSnapshotting(docs));

// The open list as plain data, from its models: nothing is read from the documents again but the
// satellites, the groups and which records of models without an entry yet are locked. Memberships come
// from the favourites list, or `fromMasks` from the main list's own masks, as its file holds them. What
// it reads is taken now; the answer is the steps (a generator) that make the snapshot from it, now or
// later: models are made anew, never changed, when their records change.
export function openListSnapshotting({ fromMasks = false } = {}) {
  currentModels();
  const lists = [["tv", state.tv.slice()], ["radio", state.radio.slice()]];
  const fromFavorites = Boolean(state.favDoc) && !fromMasks;
  const memberships = fromFavorites ? new Map(state.favMembershipIndex) : null;
  const frame = frameOf(state.channelDoc, fromFavorites ? state.favDoc : state.channelDoc);
  const entries = entriesFor(fromFavorites, frame.groups);
  // An entry made before holds its record's lock, which has not changed since: its model would be new.
  const locked = new Set();
  for (const [, models] of lists) for (const model of models) if (!entries.has(model) && model.locked) locked.add(model.node);
  return snapshotting(frame, lists, (context) => (model, type) => {
    const groups = memberships ? (memberships.get(model.key) ?? NONE) : null;
    const cached = entries.get(model);
    if (cached && cached.memberships === groups) return { ...cached.entry };
    const entry = channelEntry(
      {
        node: model.node,
        type,
        name: model.name,
        angle: model.angle,
        freq: int(model.freq),
        sr: int(model.sr),
        polar: normalizePolar(model.polar),
        sid: int(model.sid),
        locked: cached ? cached.entry.locked : locked.has(model.node),
      },
      groups ?? context.groupsOfMask(model.fav || "0"),
      context,
    );
    entries.set(model, { entry, memberships: groups });
    return { ...entry };
  });
}

export const openListSnapshot = (options) => finish(openListSnapshotting(options));

const NONE = [];

// Per model, its entry as last made, with the memberships it was made from: a model is replaced whenever
// its record changes and a membership list whenever the service's groups do, so an entry holds while
// both and the groups themselves stay. A save after an edit then reads again only what the edit touched.
// One store for memberships from the favourites list, one for those from masks.
const madeEntries = [false, true].map(() => ({ madeFor: "", entries: new WeakMap() }));

function entriesFor(fromFavorites, groups) {
  const made = madeEntries[Number(fromFavorites)];
  const madeFor = JSON.stringify(groups.map(({ name, number }) => [name, number]));
  if (madeFor !== made.madeFor) made.entries = new WeakMap();
  made.madeFor = madeFor;
  return made.entries;
}
