// The models follow the documents: an observer notes what each action changed, and the next update
// remakes only that, so an action costs what it touched. A change it cannot follow asks for a full build.
import { state } from "./state.js";
import {
  buildMembershipIndex,
  groupNumbers,
  groupRank,
  indexByKey,
  listedModel,
  listModels,
  makeFavGroups,
  makeSatellites,
  rawChannelKey,
  remakeModel,
} from "./channel_models.js";
import { DocumentChanges } from "./document_changes.js";

const WATCHED = { subtree: true, childList: true, attributes: true };
const LISTS = new Set(["dvbs_video_list", "dvbs_radio_list"]);
const TV = "dvbs_video_list > channel";
const RADIO = "dvbs_radio_list > channel";

// Changes since the models were last built or brought up to date.
const followed = new DocumentChanges(WATCHED);

// Identity keys whose records changed since the last take, in either list; null when any may have.
let changedKeys = null;

function noteChangedKey(key) {
  if (changedKeys) changedKeys.add(key);
}

function buildFavoriteModels() {
  const { favDoc } = state;
  state.favGroups = favDoc ? makeFavGroups(favDoc) : [];
  state.favChannels = favDoc ? listModels(favDoc, TV, "tv").concat(listModels(favDoc, RADIO, "radio")) : [];
  state.favModelsByKey = indexByKey(state.favChannels);
  state.favMembershipIndex = buildMembershipIndex(state.favModelsByKey, state.favGroups);
  changedKeys = null;
  followed.watch(state.channelDoc, favDoc);
}

export function buildAllModels() {
  const { channelDoc } = state;
  state.satellites = makeSatellites(channelDoc);
  state.tv = listModels(channelDoc, TV, "tv");
  state.radio = listModels(channelDoc, RADIO, "radio");
  state.mainModelsByKey = indexByKey(state.tv.concat(state.radio));
  state.mainModelsVersion++;
  buildFavoriteModels();
}

const hasElements = (nodes) => Array.from(nodes).some((node) => node.nodeType === 1);

// Sorts one change into what it touched; false when the models cannot follow it part by part.
function note(record, touched) {
  const node = record.target;
  const side = node.ownerDocument === state.channelDoc ? touched.main : touched.fav;
  if (record.type === "characterData") return true;
  if (record.type === "attributes") {
    // A model holds no channel number: a record renumbered, as every record a move passes is, keeps it.
    if (node.nodeName === "channel" && LISTS.has(node.parentNode?.nodeName)) {
      if (record.attributeName !== "lcn") side.nodes.add(node);
    } else if (node.nodeName === "sat" || node.nodeName === "TP") touched.satellites = true;
    else if (node.nodeName === "fav") touched.groups = true;
    return true;
  }
  if (!hasElements(record.addedNodes) && !hasElements(record.removedNodes)) return true;
  if (LISTS.has(node.nodeName)) {
    side.lists = true;
    for (const nodes of [record.addedNodes, record.removedNodes]) for (const moved of nodes) if (moved.nodeType === 1) side.moved.add(moved);
  } else if (node.nodeName === "satellite" || node.nodeName === "sat") touched.satellites = true;
  else if (node.nodeName === "fav_group") touched.groups = true;
  else return false;
  return true;
}

// TV records first, then radio, each in list order: the order of a key's models.
const listOrder = (model) => (model.type === "radio" ? 2 ** 40 : 0) + model.index;

function removeFromIndex(index, model) {
  const same = index.get(model.key);
  const at = same ? same.indexOf(model) : -1;
  if (at < 0) return;
  same.splice(at, 1);
  if (!same.length) index.delete(model.key);
}

function addToIndex(index, model) {
  const same = index.get(model.key);
  if (!same) {
    index.set(model.key, [model]);
    return;
  }
  const at = same.findIndex((other) => listOrder(other) > listOrder(model));
  same.splice(at < 0 ? same.length : at, 0, model);
}

// Where a model stands in the workspace's lists, found from the lists as they are when asked.
const mainSlots = () => (model) => ({ list: model.type === "tv" ? state.tv : state.radio, at: model.index });

function favoriteSlots() {
  const radioStart = state.favChannels.findIndex((model) => model.type === "radio");
  const tvCount = radioStart < 0 ? state.favChannels.length : radioStart;
  return (model) => ({ list: state.favChannels, at: model.type === "tv" ? model.index : tvCount + model.index });
}

const listedBy = (slotOf) => (model) => {
  const slot = slotOf(model);
  return slot.list[slot.at] === model;
};

// The listed models of changed elements made again in their slots and in the index; answers the keys
// they had and have.
function remakeChanged(nodes, index, slots) {
  const keys = new Set();
  const slotOf = slots();
  for (const node of nodes) {
    const old = listedModel(node);
    const slot = old && slotOf(old);
    if (!slot || slot.list[slot.at] !== old) continue;
    const made = remakeModel(old);
    slot.list[slot.at] = made;
    removeFromIndex(index, old);
    addToIndex(index, made);
    keys.add(old.key).add(made.key);
  }
  return keys;
}

// Lists made again after records came or went. Models of untouched records are kept and keep their
// order in the index; each touched record's old model leaves it and its new one enters. Answers the
// keys of the touched records, as they were and as they are.
function remakeLists(side, index, slots, remake) {
  const touched = new Set([...side.nodes, ...side.moved]);
  const wasListed = listedBy(slots());
  const before = [];
  for (const node of touched) {
    const old = listedModel(node);
    if (old && wasListed(old)) before.push(old);
  }
  remake((node) => side.nodes.has(node));
  const isListed = listedBy(slots());
  const keys = new Set();
  for (const old of before) {
    removeFromIndex(index, old);
    keys.add(old.key);
  }
  for (const node of touched) {
    const model = listedModel(node);
    if (!model || !isListed(model)) continue;
    addToIndex(index, model);
    keys.add(model.key);
  }
  return keys;
}

function updateMain(side) {
  const doc = state.channelDoc;
  if (!side.lists && !side.nodes.size) return;
  state.mainModelsVersion++;
  const keys = side.lists
    ? remakeLists(side, state.mainModelsByKey, mainSlots, (fresh) => {
        state.tv = listModels(doc, TV, "tv", fresh);
        state.radio = listModels(doc, RADIO, "radio", fresh);
      })
    : remakeChanged(side.nodes, state.mainModelsByKey, mainSlots);
  for (const key of keys) noteChangedKey(key);
}

function updateFavorites(side, groups) {
  const doc = state.favDoc;
  if (groups) {
    state.favGroups = makeFavGroups(doc);
    // Group numbers and their order decide every record's marker.
    changedKeys = null;
  }
  const keys = side.lists
    ? remakeLists(side, state.favModelsByKey, favoriteSlots, (fresh) => {
        state.favChannels = listModels(doc, TV, "tv", fresh).concat(listModels(doc, RADIO, "radio", fresh));
      })
    : remakeChanged(side.nodes, state.favModelsByKey, favoriteSlots);
  for (const key of keys) noteChangedKey(key);
  if (groups) {
    state.favMembershipIndex = buildMembershipIndex(state.favModelsByKey, state.favGroups);
    return;
  }
  const rank = groupRank(state.favGroups);
  for (const key of keys) {
    const models = state.favModelsByKey.get(key);
    if (models) state.favMembershipIndex.set(key, groupNumbers(models, rank));
    else state.favMembershipIndex.delete(key);
  }
}

// Identity keys of the open documents' records as they stand now: the models are brought up to date
// once, and a record still listed is keyed by its model. Ask before changing the records it keys.
export function keysNow() {
  currentModels();
  const open = new Set([state.channelDoc, state.favDoc]);
  return (node, type) => {
    const model = listedModel(node);
    const listed = model && model.type === type && model.parent === node.parentNode && open.has(node.ownerDocument);
    return listed ? model.key : rawChannelKey(node, type);
  };
}

// The models brought up to the documents, part by part where the changes allow it.
export function currentModels() {
  if (!updateModels()) buildAllModels();
}

// The identity keys whose records changed in either list since the last take, the models brought up to
// date first; null when any record may have changed (a full build, a change to the groups).
export function takeChangedKeys() {
  currentModels();
  const keys = changedKeys;
  changedKeys = new Set();
  return keys;
}

// Brings the models up to the documents' changes since they were built; false when only a full build can.
// Another favourites list beside the same main list needs only its own models made.
function updateModels() {
  if (followed.documents[0] !== state.channelDoc || !state.channelDoc) return false;
  const newFavorites = followed.documents[1] !== state.favDoc;
  const side = () => ({ lists: false, nodes: new Set(), moved: new Set() });
  const touched = { main: side(), fav: side(), satellites: false, groups: false };
  for (const record of followed.take()) {
    if (newFavorites && (record.target.ownerDocument ?? record.target) !== state.channelDoc) continue;
    if (!note(record, touched)) return false;
  }
  if (touched.satellites) state.satellites = makeSatellites(state.channelDoc);
  updateMain(touched.main);
  if (newFavorites) buildFavoriteModels();
  else if (state.favDoc) updateFavorites(touched.fav, touched.groups);
  return true;
}
