// The Favorites view: the groups, the current group's channels and the main list's channels to pick
// from, with selection, dragging between the panes and the group and channel sorts.
import { state } from "../workspace/state.js";
import { channelCountry } from "../workspace/channel_country.js";
import { esc } from "./markup.js";
import { availableFavModels, groupRecordCounts, selectedFavCurrentModels, sortedFavoriteGroups } from "../workspace/favorite_order.js";
import { L, plural } from "../commands/language.js";
import {
  addAvailableNodesToGroup,
  addFavGroup,
  applyFavoriteCurrentViewOrder,
  applyFavoriteGroupViewOrder,
  deleteFavGroup,
  moveFavNodesToGroup,
  moveSelectedFavoriteChannelsToPosition,
  removeSelectedFavChannels,
  renameFavGroup,
} from "../commands/favorite_commands.js";
import { reorderNodeGroup } from "../commands/channel_commands.js";
import { registerView } from "./navigation.js";
import { clearSelection, listedChannel, selectedNodes, selectFavoriteGroup, selectNodes, selectWithPointer } from "../workspace/selection.js";
import { status, toast } from "./feedback.js";
import { bindFavoriteScroll, favScroll, mountFavoriteVirtualList, mounted, rowOf } from "./favorite_lists.js";
import { favRowHeight } from "./display.js";

const byId = (id) => document.getElementById(id);

// The view's own choices: the three sorts and the available list's filters.
const view = { groupSort: "original", currentSort: "original", type: "tv", sat: "all", search: "" };
let drag = null;

const currentModels = () => selectedFavCurrentModels(state.selectedFavGroup, view.currentSort);

function renderGroups() {
  const counts = groupRecordCounts();
  const groups = sortedFavoriteGroups(view.groupSort);
  byId("favGroupList").innerHTML = groups
    .map((group) => {
      const current = group.node === state.selectedFavGroup?.node ? " current" : "";
      return (
        `<div class="fav-group${current}" draggable="true" data-group="${group.index}">` +
        `<span class="grip">☷</span><span class="fav-group-name" title="${esc(group.name)}">${esc(group.name)}</span>` +
        `<span class="pill">${counts.get(group.number) ?? 0}</span></div>`
      );
    })
    .join("");
  byId("favGroupCountFoot").textContent = L(`${groups.length} ${plural(groups.length, "group", "groups")}`, `${groups.length} مجموعات`);
}

function renderCurrent() {
  const group = state.selectedFavGroup;
  const models = currentModels();
  byId("currentFavTitle").textContent = group ? group.name : L("Select a group", "اختر مجموعة");
  byId("currentFavCount").textContent = L(`${models.length} ${plural(models.length, "channel", "channels")}`, `${models.length} قناة`);
  byId("favDropTargetLabel").textContent = group
    ? L(`Drop into ${group.name} · Group ${group.number}`, `أفلت في ${group.name} · المجموعة ${group.number}`)
    : L("Select a favorite group first", "اختر مجموعة مفضلة أولاً");
  mountFavoriteVirtualList({ container: byId("currentFavList"), models, mode: "current", selectedSet: state.selectedFavCurrentNodes });
}

// The channels to pick from, sorted by name: made again only when the filters or the main list change,
// and a change of markers alone (a favourite edit) keeps the order with the new models.
let available = { key: null, version: -1, models: [] };

function availableModels() {
  const filters = { type: view.type, sat: byId("favSatFilter").value || "all", search: view.search };
  const key = JSON.stringify(filters);
  const version = state.mainModelsVersion;
  if (available.key !== key || available.version !== version) {
    available = { key, version, models: (available.key === key && sameRows(available.models)) || availableFavModels({ ...filters, country: channelCountry }) };
  }
  return available.models;
}

// The rows again with their current models, when they are still every channel of the type, each in its
// list with the name and tuning it was sorted and shown by; else null. An element of a list opened
// before keeps its model, but that model is no longer listed.
function sameRows(models) {
  const list = view.type === "radio" ? state.radio : state.tv;
  if (models.length !== list.length) return null;
  const rows = new Array(models.length);
  for (let i = 0; i < models.length; i++) {
    const old = models[i];
    const model = listedChannel(old.node);
    const same = model && model.parent === old.parent && model.name === old.name && model.angle === old.angle && model.freq === old.freq && model.polar === old.polar && model.sid === old.sid && model.hd === old.hd;
    if (!same) return null;
    rows[i] = model;
  }
  return rows;
}

function renderAvailable() {
  const models = availableModels();
  byId("availableFavCount").textContent = L(`${models.length} ${plural(models.length, "channel", "channels")}`, `${models.length} قناة`);
  byId("favAvailableBadge").textContent = L(`${state.selectedFavAvailableNodes.size} selected`, `${state.selectedFavAvailableNodes.size} محدد`);
  mountFavoriteVirtualList({ container: byId("availableFavList"), models, mode: "available", selectedSet: state.selectedFavAvailableNodes });
}

export function renderFavorites() {
  if (!state.favDoc) return;
  renderGroups();
  renderCurrent();
  renderAvailable();
}

function onGroupClick(event) {
  const row = event.target.closest(".fav-group");
  if (!row) return;
  selectFavoriteGroup(state.favGroups[Number(row.dataset.group)] ?? null);
  clearSelection("favCurrent");
  favScroll.current = 0;
  renderFavorites();
}

function onListClick(event, mode) {
  const model = rowOf(event.target, mode);
  if (!model) return;
  const list = mounted[mode];
  if (mode === "current" && event.target.closest("[data-position]")) {
    selectNodes("favCurrent", [model.node]);
    renderCurrent();
    const position = Number(event.target.closest("[data-position]").dataset.position);
    return void moveSelectedFavoriteChannelsToPosition({ nodes: [model.node], currentPosition: position, sort: view.currentSort });
  }
  const kind = mode === "current" ? "favCurrent" : "favAvailable";
  selectWithPointer(kind, model.node, list.models.map((m) => m.node), event);
  const set = selectedNodes(kind);
  if (mode === "available") byId("favAvailableBadge").textContent = L(`${set.size} selected`, `${set.size} محدد`);
  else {
    const count = set.size;
    status(() => L(`${count} favorite channel(s) selected`, `تم تحديد ${count} قناة مفضلة`));
  }
  if (mode === "current") renderCurrent();
  else renderAvailable();
}

// After a move by position: the target the second visible row.
export function showFavoritePosition(position) {
  favScroll.current = Math.max(0, (position - 2) * favRowHeight());
}

function startRowDrag(event, mode) {
  const model = rowOf(event.target, mode);
  if (!model) return;
  const kind = mode === "current" ? "favCurrent" : "favAvailable";
  if (!selectedNodes(kind).has(model.node)) selectNodes(kind, [model.node]);
  const set = selectedNodes(kind);
  const nodes = mounted[mode].models.filter((m) => set.has(m.node)).map((m) => m.node);
  drag = { kind, nodes };
  event.dataTransfer.effectAllowed = "move";
  event.dataTransfer.setData("text/plain", String(nodes.length));
}

// Rows dropped on a group (or on the current one's strip or list) join it; new channels go before
// `before`, a record of the group, when given.
function dropOnGroup(group, before = null) {
  const current = drag;
  drag = null;
  if (!current || !group) return;
  if (current.kind === "favAvailable") addAvailableNodesToGroup(current.nodes, group, { before });
  else if (current.kind === "favCurrent") moveFavNodesToGroup(current.nodes, group);
}

function dropOnCurrentGroup(before = null) {
  if (state.selectedFavGroup) return dropOnGroup(state.selectedFavGroup, before);
  drag = null;
  toast(L("Select a favorite group first", "اختر مجموعة مفضلة أولاً"));
}

function bindDrops() {
  const groups = byId("favGroupList");
  groups.addEventListener("click", onGroupClick);
  groups.addEventListener("dragstart", (event) => {
    const row = event.target.closest(".fav-group");
    if (!row) return;
    drag = { kind: "favGroup", node: state.favGroups[Number(row.dataset.group)]?.node };
    event.dataTransfer.effectAllowed = "move";
  });
  groups.addEventListener("dragover", (event) => {
    if (drag && event.target.closest(".fav-group")) event.preventDefault();
  });
  groups.addEventListener("drop", (event) => {
    const row = event.target.closest(".fav-group");
    if (!row || !drag) return;
    event.preventDefault();
    const group = state.favGroups[Number(row.dataset.group)];
    if (drag.kind === "favGroup") {
      const node = drag.node;
      drag = null;
      return void reorderNodeGroup([node], group?.node, "favGroup");
    }
    dropOnGroup(group);
  });
  const strip = byId("favDropZone");
  strip.addEventListener("dragover", (event) => {
    if (drag && drag.kind !== "favGroup") event.preventDefault();
  });
  strip.addEventListener("drop", (event) => {
    event.preventDefault();
    dropOnCurrentGroup();
  });
  for (const [id, mode] of [["currentFavList", "current"], ["availableFavList", "available"]]) {
    const container = byId(id);
    bindFavoriteScroll(container, mode);
    container.addEventListener("click", (event) => onListClick(event, mode));
    container.addEventListener("dragstart", (event) => startRowDrag(event, mode));
  }
  const current = byId("currentFavList");
  current.addEventListener("dragover", (event) => {
    if (drag?.kind === "favAvailable" || (drag?.kind === "favCurrent" && event.target.closest(".fav-row"))) event.preventDefault();
  });
  current.addEventListener("drop", (event) => {
    const target = rowOf(event.target, "current");
    // New channels join where they fall when the list shows the group's own order, else at its end.
    if (drag?.kind === "favAvailable") {
      event.preventDefault();
      return void dropOnCurrentGroup(view.currentSort === "original" ? (target?.node ?? null) : null);
    }
    if (drag?.kind !== "favCurrent" || !target) return;
    event.preventDefault();
    const nodes = drag.nodes;
    drag = null;
    reorderNodeGroup(nodes, target.node, "fav");
  });
  document.addEventListener("dragend", () => (drag = null));
}

function bindControls() {
  const on = (id, type, handler) => byId(id).addEventListener(type, handler);
  // The flows draw through the models' rebuild.
  on("favGroupSort", "change", (event) => {
    view.groupSort = event.target.value;
    renderGroups();
  });
  on("favCurrentSort", "change", (event) => {
    view.currentSort = event.target.value;
    renderCurrent();
  });
  on("applyFavGroupSortBtn", "click", () => applyFavoriteGroupViewOrder(view.groupSort));
  on("applyFavCurrentSortBtn", "click", () => applyFavoriteCurrentViewOrder(view.currentSort));
  on("addFavGroupBtn", "click", addFavGroup);
  on("renameFavGroupBtn", "click", renameFavGroup);
  on("deleteFavGroupBtn", "click", deleteFavGroup);
  on("removeFavChannelsBtn", "click", removeSelectedFavChannels);
  on("moveFavChannelsBtn", "click", () => moveSelectedFavoriteChannelsToPosition({ sort: view.currentSort }));
  on("addSelectedToFavBtn", "click", () => addAvailableNodesToGroup(Array.from(state.selectedFavAvailableNodes), state.selectedFavGroup));
  on("favAvailableSearch", "input", (event) => {
    view.search = event.target.value;
    renderAvailable();
  });
  on("favTypeFilter", "change", (event) => {
    view.type = event.target.value;
    clearSelection("favAvailable");
    renderAvailable();
  });
  on("favSatFilter", "change", () => {
    clearSelection("favAvailable");
    renderAvailable();
  });
}

bindDrops();
bindControls();
registerView("favorites", renderFavorites);
