// Models derived from the two documents, the service identity key, the project format and the change flags.
import { initialWorkspace, state } from "./state.js";
import { attr, int, uid } from "./helpers.js";
import { emitWorkspace } from "./events.js";
import { projectFormat } from "./formats.js";

// The identity key: the type and twelve attribute texts; a default applies only when the attribute is absent.
// Joined rather than templated: a flat string hashes much faster as a map key.
function composeKey(...parts) {
  return parts.join("|");
}

export function rawChannelKey(node, type) {
  return composeKey(
    type,
    attr(node, "signal_type", "satellite"),
    attr(node, "angel"),
    attr(node, "tuner_id", "0"),
    attr(node, "freq"),
    attr(node, "symbolrate"),
    attr(node, "polar"),
    attr(node, "network_id"),
    attr(node, "stream_id"),
    attr(node, "service_id"),
    attr(node, "isi", "0"),
    attr(node, "plp_id", "0"),
    attr(node, "t2mipid", "0"),
  );
}

export function channelKey(model) {
  return rawChannelKey(model.node, model.type);
}

export function channelReady() {
  return Boolean(state.channelDoc);
}

export function pairReady() {
  return Boolean(state.channelDoc && state.favDoc);
}

function childElements(node, tag) {
  return Array.from(node.children).filter((child) => child.nodeName === tag);
}

function makeSatellites(doc) {
  const sats = Array.from(doc.getElementsByTagName("sat")).filter((n) => n.parentNode?.nodeName === "satellite");
  return sats.map((node, index) => {
    const tps = childElements(node, "TP");
    for (const tp of tps) uid(tp, "tp");
    return {
      node,
      uid: uid(node, "sat"),
      index,
      name: attr(node, "name"),
      angle: attr(node, "angle"),
      lnb: attr(node, "LNB"),
      lnb2: attr(node, "LNB2"),
      diseqc: attr(node, "DiSeqc"),
      selected: attr(node, "selected") === "1",
      tps,
    };
  });
}

// A channel record as the views see it. `key` is its identity key when the models were built;
// the uid is made on first use, since most rows are never drawn.
class ChannelModel {
  constructor(node, index, type) {
    this.node = node;
    this.index = index;
    this.type = type;
    this.name = node.getAttribute("name") ?? "";
    this.angle = node.getAttribute("angel") ?? "";
    this.freq = node.getAttribute("freq") ?? "";
    this.sr = node.getAttribute("symbolrate") ?? "";
    this.polar = node.getAttribute("polar") ?? "";
    this.hd = node.getAttribute("HD") === "1";
    this.locked = node.getAttribute("locked") === "1";
    this.fav = node.getAttribute("fav") ?? "";
    this.sid = node.getAttribute("service_id") ?? "";
    this.ca = node.getAttribute("ca_type") ?? "";
    this.audio = node.getAttribute("audio") ?? "";
    this.audioLang = node.getAttribute("audio_lang") ?? "";
    this.video = node.getAttribute("video") ?? "";
    this.network = node.getAttribute("network_id") ?? "";
    this.stream = node.getAttribute("stream_id") ?? "";
    this.provider = node.getAttribute("provider") ?? "";
    this.parent = node.parentNode;
    this.key = composeKey(
      type,
      node.getAttribute("signal_type") ?? "satellite",
      this.angle,
      node.getAttribute("tuner_id") ?? "0",
      this.freq,
      this.sr,
      this.polar,
      this.network,
      this.stream,
      this.sid,
      node.getAttribute("isi") ?? "0",
      node.getAttribute("plp_id") ?? "0",
      node.getAttribute("t2mipid") ?? "0",
    );
  }

  get uid() {
    return uid(this.node, this.type);
  }
}

export function makeChannels(doc, selector, type) {
  const nodes = doc.querySelectorAll(selector);
  const models = new Array(nodes.length);
  for (let i = 0; i < nodes.length; i++) models[i] = new ChannelModel(nodes[i], i, type);
  return models;
}

function makeFavGroups(doc) {
  const groups = Array.from(doc.querySelectorAll("fav_group > fav"));
  return groups.map((node, index) => ({
    node,
    uid: uid(node, "fg"),
    index,
    name: attr(node, "favName"),
    number: attr(node, "numble"),
  }));
}

function indexByKey(models) {
  const index = new Map();
  for (const model of models) {
    const list = index.get(model.key);
    if (list) list.push(model);
    else index.set(model.key, [model]);
  }
  return index;
}

// Identity key → distinct group numbers, in group order; numbers that name no group last, as first met.
export function buildMembershipIndex(favChannels, favGroups) {
  const index = new Map();
  for (const model of favChannels) {
    const key = model.key;
    const number = int(model.fav);
    const list = index.get(key);
    if (!list) index.set(key, [number]);
    else if (!list.includes(number)) list.push(number);
  }
  const position = new Map();
  favGroups.forEach((group, i) => {
    const number = int(group.number);
    if (!position.has(number)) position.set(number, i);
  });
  const rank = (number) => position.get(number) ?? favGroups.length;
  for (const list of index.values()) if (list.length > 1) list.sort((a, b) => rank(a) - rank(b));
  return index;
}

export function findModelByNode(list, node) {
  return list.find((model) => model.node === node) ?? null;
}

export function clearSelections() {
  state.selectedSatNodes.clear();
  state.selectedTpNodes.clear();
  state.selectedChannelNodes.clear();
  state.selectedFavAvailableNodes.clear();
  state.selectedFavCurrentNodes.clear();
  state.channelAnchor = null;
  state.favAvailableAnchor = null;
  state.favCurrentAnchor = null;
}

function defaultSatellite() {
  return state.satellites.find((sat) => sat.selected) ?? state.satellites[0] ?? null;
}

export function rebuildModels({ keepSelection = true } = {}) {
  if (!state.channelDoc) return;
  const remembered = {
    sat: state.selectedSatellite?.node,
    tp: state.selectedTp,
    channel: state.selectedChannel?.node,
    group: state.selectedFavGroup?.node,
  };

  state.satellites = makeSatellites(state.channelDoc);
  state.tv = makeChannels(state.channelDoc, "dvbs_video_list > channel", "tv");
  state.radio = makeChannels(state.channelDoc, "dvbs_radio_list > channel", "radio");
  state.mainModelsByKey = indexByKey(state.tv.concat(state.radio));
  if (state.favDoc) {
    state.favGroups = makeFavGroups(state.favDoc);
    state.favChannels = makeChannels(state.favDoc, "dvbs_video_list > channel", "tv").concat(
      makeChannels(state.favDoc, "dvbs_radio_list > channel", "radio"),
    );
  } else {
    state.favGroups = [];
    state.favChannels = [];
  }
  state.favMembershipIndex = buildMembershipIndex(state.favChannels, state.favGroups);

  if (keepSelection) {
    state.selectedSatellite = findModelByNode(state.satellites, remembered.sat) ?? defaultSatellite();
    state.selectedTp = state.selectedSatellite?.tps.includes(remembered.tp) ? remembered.tp : null;
    state.selectedChannel =
      findModelByNode(state.tv, remembered.channel) ?? findModelByNode(state.radio, remembered.channel);
    state.selectedFavGroup = findModelByNode(state.favGroups, remembered.group) ?? state.favGroups[0] ?? null;
  } else {
    state.selectedSatellite = defaultSatellite();
    state.selectedTp = null;
    state.selectedChannel = null;
    state.selectedFavGroup = state.favGroups[0] ?? null;
    clearSelections();
  }
  emitWorkspace("models-rebuilt");
}

export function matchingFavChannels(model) {
  const key = channelKey(model);
  return state.favChannels.filter((fav) => channelKey(fav) === key);
}

export function favoriteMembershipsForModel(model) {
  return state.favMembershipIndex.get(channelKey(model)) ?? [];
}

export function favoriteMembershipLabel(model) {
  const numbers = favoriteMembershipsForModel(model);
  return numbers.length ? numbers.join(", ") : "—";
}

export function countForSat(angle, type = "all") {
  const count = (list) => list.reduce((n, model) => n + (model.angle === angle ? 1 : 0), 0);
  if (type === "tv") return count(state.tv);
  if (type === "radio") return count(state.radio);
  return count(state.tv) + count(state.radio);
}

// Per satellite, the transponders whose frequency, symbol rate and polarisation repeat an earlier one.
export function duplicateTpCount() {
  let duplicates = 0;
  for (const sat of state.satellites) {
    const seen = new Set();
    for (const tp of sat.tps) {
      const key = `${attr(tp, "freq")}|${attr(tp, "symbolrate")}|${attr(tp, "polar")}`;
      if (seen.has(key)) duplicates++;
      else seen.add(key);
    }
  }
  return duplicates;
}

export function setProjectFormat(id, meta = null) {
  const format = projectFormat(id);
  state.format = format.id;
  state.formatLabel = format.label;
  state.adapterMeta = meta;
  state.embeddedFavorites = format.embeddedFavorites;
  state.maxHistory = format.historySteps;
  emitWorkspace("format-changed");
}

export function markDirty(kind = "both", message = "Unsaved changes") {
  state.revision++;
  state.dirty = true;
  if (kind === "channel" || kind === "both") state.dirtyChannel = true;
  if (kind === "fav" || kind === "both") state.dirtyFav = true;
  emitWorkspace("flags-changed", message);
}

// Clears the flags of the documents named by kind ("channel", "fav" or "both").
export function clearDirty(kind = "both") {
  if (kind === "channel" || kind === "both") state.dirtyChannel = false;
  if (kind === "fav" || kind === "both") state.dirtyFav = false;
  state.dirty = state.dirtyChannel || state.dirtyFav;
  emitWorkspace("flags-changed", null);
}

// Whether the documents named by kind hold changes that are not saved.
export function hasUnsavedChanges(kind = "both") {
  return (kind !== "fav" && state.dirtyChannel) || (kind !== "channel" && state.dirtyFav);
}

// What a save or export wrote: the project it came from and the changes it included. Read back
// when the host answers, since the page stays usable while the native dialog is open.
export function savePoint() {
  return { project: state.project, revision: state.revision };
}

export function sameProject(point) {
  return point.project === state.project;
}

export function unchangedSince(point) {
  return sameProject(point) && point.revision === state.revision;
}

// A new file or an empty session: saves still waiting for the host no longer concern it.
export function beginProject() {
  state.project++;
  state.revision++;
}

export function resetWorkspace({ silent = false } = {}) {
  Object.assign(state, initialWorkspace());
  beginProject();
  setProjectFormat("none");
  clearSelections();
  emitWorkspace("workspace-reset", { silent });
}
