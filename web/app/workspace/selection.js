// The selections of the lists, with one owner: the current satellite, transponder, channel and favourites
// group, and each list's multi-selection with its range anchor. Views and commands change them only
// here; the view that shows a selection draws it after the change, an edit's models rebuild draws it.
import { state } from "./state.js";
import { listedModel } from "./channel_models.js";

// Each list's selected elements and its range anchor, by the list's name.
const LISTS = {
  sat: ["selectedSatNodes", "satAnchor"],
  tp: ["selectedTpNodes", "tpAnchor"],
  channel: ["selectedChannelNodes", "channelAnchor"],
  favAvailable: ["selectedFavAvailableNodes", "favAvailableAnchor"],
  favCurrent: ["selectedFavCurrentNodes", "favCurrentAnchor"],
};

// The list's selected elements, to read.
export const selectedNodes = (list) => state[LISTS[list][0]];

// The channel the properties pane edits: the selected one when exactly one is selected and still listed.
export function editedChannel() {
  if (state.selectedChannelNodes.size !== 1) return null;
  const [node] = state.selectedChannelNodes;
  const model = listedModel(node);
  return model?.node.parentNode ? model : null;
}

// The current channel follows the channel list's selection.
function changed(list) {
  if (list === "channel") state.selectedChannel = editedChannel();
}

// A click on a row: plain, Ctrl (or the command key) toggling, Shift a range from the anchor in the
// order shown (`visibleNodes`).
export function selectWithPointer(list, node, visibleNodes, { ctrlKey, metaKey, shiftKey }) {
  const [setName, anchorName] = LISTS[list];
  const set = state[setName];
  const adding = ctrlKey || metaKey;
  const anchor = state[anchorName];
  if (shiftKey && anchor) {
    const from = visibleNodes.indexOf(anchor);
    const to = visibleNodes.indexOf(node);
    // A range needs both ends on screen; a filtered-out row changes nothing.
    if (from < 0 || to < 0) return;
    if (!adding) set.clear();
    for (let i = Math.min(from, to); i <= Math.max(from, to); i += 1) set.add(visibleNodes[i]);
    return changed(list);
  }
  if (adding) {
    if (set.has(node)) set.delete(node);
    else set.add(node);
  } else {
    set.clear();
    set.add(node);
  }
  state[anchorName] = node;
  changed(list);
}

// The list's selection becomes these elements, the first of them its anchor.
export function selectNodes(list, nodes) {
  const [setName, anchorName] = LISTS[list];
  state[setName] = new Set(nodes);
  state[anchorName] = nodes[0] ?? null;
  changed(list);
}

// More elements join the list's selection.
export function addToSelection(list, nodes) {
  const set = state[LISTS[list][0]];
  for (const node of nodes) set.add(node);
  changed(list);
}

export function clearSelection(list) {
  state[LISTS[list][0]].clear();
  changed(list);
}

export function clearSelections() {
  for (const [setName, anchorName] of Object.values(LISTS)) {
    state[setName].clear();
    state[anchorName] = null;
  }
}

export function selectSatellite(model) {
  state.selectedSatellite = model;
}

export function selectTransponder(tp) {
  state.selectedTp = tp;
}

export function selectFavoriteGroup(group) {
  state.selectedFavGroup = group;
}

// The main list's model of a channel element, when the element is still in one of its lists.
export function listedChannel(node) {
  const model = node ? listedModel(node) : null;
  return model && (model.type === "tv" ? state.tv : state.radio)[model.index] === model ? model : null;
}

const modelOf = (list, node) => list.find((model) => model.node === node) ?? null;

function defaultSatellite() {
  return state.satellites.find((sat) => sat.selected) ?? state.satellites[0] ?? null;
}

// An edit's group found again by its element, else by its number.
function groupAgain(group) {
  return modelOf(state.favGroups, group.node) ?? state.favGroups.find((g) => g.number === group.number) ?? null;
}

// The current items' elements, before the models are made again. `wanted` names what an edit made
// current instead: {sat, tp} elements, a favourites `group` ({node, number}).
export function rememberSelection(wanted = {}) {
  return {
    sat: wanted.sat ?? state.selectedSatellite?.node,
    tp: state.selectedTp,
    channel: state.selectedChannel?.node,
    group: state.selectedFavGroup?.node,
    wanted,
  };
}

// After the models were made again: the current items found among them by their elements, else the
// first or default ones; without `keep` every selection is let go.
export function findSelectionAgain(remembered, keep) {
  const { wanted } = remembered;
  if (keep) {
    state.selectedSatellite = modelOf(state.satellites, remembered.sat) ?? defaultSatellite();
    state.selectedTp = wanted.tp ?? (state.selectedSatellite?.tps.includes(remembered.tp) ? remembered.tp : null);
    state.selectedChannel = listedChannel(remembered.channel);
    const group = wanted.group ? groupAgain(wanted.group) : modelOf(state.favGroups, remembered.group);
    state.selectedFavGroup = group ?? state.favGroups[0] ?? null;
  } else {
    state.selectedSatellite = defaultSatellite();
    state.selectedTp = wanted.tp ?? null;
    state.selectedChannel = null;
    state.selectedFavGroup = state.favGroups[0] ?? null;
    clearSelections();
  }
}
