// The models of the two documents as the workspace keeps them, the project format and the change flags.
import { initialWorkspace, state } from "./state.js";
import { emitWorkspace } from "./events.js";
import { projectFormat } from "./formats.js";
import { channelKey } from "./channel_models.js";
import { clearSelections, findSelectionAgain, rememberSelection } from "./selection.js";
import { currentModels } from "./model_updates.js";
import { transponderDuplicateKey } from "./list_nodes.js";

export function channelReady() {
  return Boolean(state.channelDoc);
}

// Lists this long take a noticeable while to check, prepare or analyse.
export function isLongList() {
  return state.tv.length + state.radio.length > 5000;
}

export function pairReady() {
  return Boolean(state.channelDoc && state.favDoc);
}

// Brings the models up to the documents: only what changed since the last time, when that can be followed.
// `select` names what an edit made current ({sat, tp, group}), so the one drawing shows it.
export function rebuildModels({ keepSelection = true, select } = {}) {
  if (!state.channelDoc) return;
  const remembered = rememberSelection(select);
  currentModels();
  findSelectionAgain(remembered, keepSelection);
  state.modelsVersion++;
  emitWorkspace("models-rebuilt");
}

// The favourite records of a main record's service, in list order.
export function matchingFavChannels(model) {
  currentModels();
  return state.favModelsByKey.get(channelKey(model))?.slice() ?? [];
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

// Satellite models are made again whenever a satellite or transponder changes, so a count per list holds.
const duplicateCounts = new WeakMap();

// Per satellite, the transponders whose frequency, symbol rate and polarisation repeat an earlier one.
export function duplicateTpCount() {
  if (!duplicateCounts.has(state.satellites)) duplicateCounts.set(state.satellites, countDuplicateTps());
  return duplicateCounts.get(state.satellites);
}

function countDuplicateTps() {
  let duplicates = 0;
  for (const sat of state.satellites) {
    const seen = new Set();
    for (const tp of sat.tps) {
      const key = transponderDuplicateKey(tp);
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

// After an undo or redo: the flags follow whether the documents are back as their files hold them.
export function followHistory(clean, kind, message) {
  if (!clean) return markDirty(kind, message);
  state.revision++;
  state.dirty = state.dirtyChannel = state.dirtyFav = false;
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
