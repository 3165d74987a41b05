// The Channels view: the filtered, sorted table of TV or radio channels, drawn only around the window,
// with its row events, counts, buttons and the properties pane.
import { state } from "../workspace/state.js";
import { channelCountry } from "../workspace/channel_country.js";
import { esc } from "./markup.js";
import { onWorkspace } from "../workspace/events.js";
import { favoriteMembershipsForModel } from "../workspace/models.js";
import { listedModel } from "../workspace/channel_models.js";
import { channelPhysicalPosition, filterChannels, prepareSearchTexts, satelliteByAngle } from "../workspace/channel_order.js";
import { isMarker } from "../workspace/markers.js";
import { L, plural } from "../commands/language.js";
import {
  addChannelTo,
  applyChannelEdits,
  applyChannelViewOrder,
  deleteSelectedChannels,
  deleteSelectedMarkers,
  duplicateSelectedChannels,
  makeSelectedChannelMarker,
  moveSelectedMainChannelsToPosition,
  moveSelectedMarkerGroupToPosition,
  reorderChannels,
  toggleSelectedLock,
} from "../commands/channel_commands.js";
import { registerView, currentView } from "./navigation.js";
import { channelFilter, updateChannelTpSelect } from "./selects.js";
import { addToSelection, clearSelection, selectNodes, selectWithPointer } from "../workspace/selection.js";
import { showInspector } from "./panes.js";
import { toast } from "./feedback.js";
import { renderSatelliteDisplayName } from "./flag_pictures.js";
import { rowHeight } from "./display.js";
import { renderChannelEditor, channelEditorFields } from "./channel_editor.js";
import {
  beginChannelColumnResize,
  channelCanvasWidth,
  columnTemplate,
  isResizing,
  moveColumn,
  renderChannelHead,
  renderColumnChooser,
  resetColumnWidth,
  setColumnVisible,
  visibleColumns,
} from "./channel_columns.js";

const byId = (id) => document.getElementById(id);
const ABOVE = 5;
const BELOW = 7;

// The rows in display order, made again only when the models or the filters change.
let rows = null;
let rowsOf = -1;
let drag = null;

export function filteredChannels() {
  if (!rows || rowsOf !== state.modelsVersion) {
    rows = filterChannels({ ...channelFilter, country: channelCountry });
    rowsOf = state.modelsVersion;
  }
  return rows;
}

function filtersChanged() {
  rows = null;
  renderChannels();
}

const dash = (value) => (value ? esc(value) : "—");

export function channelCell(model, column) {
  switch (column.id) {
    case "drag":
      return `<span class="grip">☷</span>`;
    case "num":
      return `<button type="button" class="position-btn" data-position title="${esc(L("Click to move this channel to another receiver position", "انقر لنقل هذه القناة إلى موقع آخر في الجهاز"))}">${channelPhysicalPosition(model)}</button>`;
    case "name": {
      const badge = isMarker(model) ? `<span class="marker-badge">MARKER</span> ` : "";
      return `<span class="cell-name" title="${esc(model.name)}">${badge}${esc(model.name)}</span>`;
    }
    case "lcn":
      return dash(model.lcn);
    case "satellite": {
      const sat = satelliteByAngle().get(model.angle);
      return sat ? `<span title="${esc(sat.name)}">${renderSatelliteDisplayName(sat.name)}</span>` : "—";
    }
    case "quality":
      return model.hd ? "HD" : "SD";
    case "freq":
    case "sr":
    case "polar":
    case "sid":
      return esc(model[column.id]);
    case "fav": {
      const groups = favoriteMembershipsForModel(model);
      const tip = L("Favorite groups: ", "مجموعات المفضلة: ") + (groups.length ? groups.join(", ") : L("none", "لا شيء"));
      return `<span title="${esc(tip)}">${groups.length ? `★ ${esc(groups.join(","))}` : "—"}</span>`;
    }
    case "locked":
      return model.locked ? "🔒" : "—";
    case "audio":
      return dash(model.audio);
    case "video":
      return dash(model.video);
    case "network":
      return dash(model.network);
    case "stream":
      return dash(model.stream);
    default:
      return "";
  }
}

// The drawn window: five rows above and seven below the visible ones.
function windowRange(count) {
  const scroller = byId("channelScroll");
  const h = rowHeight();
  const top = scroller.scrollTop;
  const height = scroller.clientHeight;
  return { first: Math.max(0, Math.floor((top - ABOVE * h) / h)), last: Math.min(count, Math.ceil((top + height + BELOW * h) / h)) };
}

// The window last drawn (its rows, bounds, row height and column template): a scroll keeps the rows still
// in sight, under the pointer too, and draws only the rows that come into it.
let drawn = null;

function onScroll() {
  const list = filteredChannels();
  const { first, last } = windowRange(list.length);
  if (drawn?.rows === list && drawn.first === first && drawn.last === last) return;
  const same = drawn?.rows === list && drawn.h === rowHeight() && drawn.template === columnTemplate();
  if (!same || first >= drawn.last || last <= drawn.first) return renderVirtualRows();
  const space = byId("channelVirtualSpace");
  for (const row of Array.from(space.children)) {
    const index = Number(row.dataset.row);
    if (index < first || index >= last) row.remove();
  }
  // In list order, as a full drawing leaves them.
  if (first < drawn.first) space.insertAdjacentHTML("afterbegin", rowsHtml(list, first, drawn.first));
  if (last > drawn.last) space.insertAdjacentHTML("beforeend", rowsHtml(list, drawn.last, last));
  drawn = { ...drawn, first, last };
}

function rowsHtml(list, first, last) {
  const h = rowHeight();
  const template = columnTemplate();
  const shown = visibleColumns();
  let html = "";
  for (let i = first; i < last; i++) {
    const model = list[i];
    const classes = ["channel-row"];
    if (state.selectedChannelNodes.has(model.node)) classes.push("selected");
    if (isMarker(model)) classes.push("marker-row");
    html +=
      `<div class="${classes.join(" ")}" draggable="true" data-row="${i}" style="top:${i * h}px;height:${h}px;grid-template-columns:${template}">` +
      shown.map((column) => `<div class="channel-cell cell-${column.id}">${channelCell(model, column)}</div>`).join("") +
      `</div>`;
  }
  return html;
}

export function renderVirtualRows() {
  const list = filteredChannels();
  const space = byId("channelVirtualSpace");
  const h = rowHeight();
  space.style.height = `${list.length * h}px`;
  const { first, last } = windowRange(list.length);
  drawn = { rows: list, first, last, h, template: columnTemplate() };
  space.innerHTML = rowsHtml(list, first, last);
}

function renderCounts(list) {
  byId("channelVisibleCount").textContent = L(`${list.length.toLocaleString()} ${plural(list.length, "channel", "channels")}`, `${list.length.toLocaleString()} قناة`);
  const selected = state.selectedChannelNodes.size;
  byId("channelSelectionBadge").textContent = L(`${selected.toLocaleString()} selected`, `${selected.toLocaleString()} محدد`);
  const nodes = Array.from(state.selectedChannelNodes);
  const markers = nodes.length > 0 && nodes.every((node) => listedModel(node) && isMarker(listedModel(node)));
  const button = byId("deleteMarkerBtn");
  button.disabled = !markers;
  button.textContent = markers && nodes.length > 1 ? L(`Delete ${nodes.length} Markers`, `حذف ${nodes.length} فواصل`) : L("Delete Marker", "حذف الفاصل");
}

// The search texts of the shown type's channels are made while the page is idle once the search box
// takes the focus, a short slice at a time, so that the first keystroke of a search on a long list costs
// about what the later ones do. Not before: made while the table scrolls, the texts it keeps would make
// the collector's pauses longer than a frame.
let searchWarmup = false;
function warmSearchTexts() {
  if (searchWarmup || typeof requestIdleCallback !== "function") return;
  searchWarmup = true;
  let index = 0;
  const step = (deadline) => {
    const models = channelFilter.type === "radio" ? state.radio : state.tv;
    const end = performance.now() + 4;
    index = prepareSearchTexts(models, channelCountry, index, () => deadline.timeRemaining() > 1 && performance.now() < end);
    if (index < models.length) requestIdleCallback(step);
    else searchWarmup = false;
  };
  requestIdleCallback(step);
}

export function renderChannels() {
  const list = filteredChannels();
  byId("channelTypeFilter").value = channelFilter.type;
  byId("channelSort").value = channelFilter.sort;
  renderChannelHead();
  byId("channelCanvas").style.width = `${channelCanvasWidth(byId("channelScroll"))}px`;
  renderVirtualRows();
  renderChannelEditor();
  renderCounts(list);
  if (!byId("columnChooser").hidden) renderColumnChooser();
}

const rowModel = (element) => {
  const row = element?.closest(".channel-row");
  return row ? filteredChannels()[Number(row.dataset.row)] ?? null : null;
};

function onRowClick(event) {
  const model = rowModel(event.target);
  if (!model) return;
  if (event.target.closest("[data-position]")) {
    selectNodes("channel", [model.node]);
    renderChannels();
    return void moveSelectedMainChannelsToPosition({ nodes: [model.node] });
  }
  selectWithPointer("channel", model.node, filteredChannels().map((m) => m.node), event);
  renderChannels();
}

// After a move to a position: the list in receiver order, scrolled to just above the moved block.
export function showChannelPosition(position) {
  channelFilter.sort = "original";
  rows = null;
  byId("channelScroll").scrollTop = Math.max(0, position - 3) * rowHeight();
}

function onDragStart(event) {
  const head = event.target.closest?.(".channel-head-cell");
  if (head) {
    if (isResizing()) return void event.preventDefault();
    drag = { kind: "column", id: head.dataset.column };
    event.dataTransfer.effectAllowed = "move";
    return;
  }
  const model = rowModel(event.target);
  if (!model) return;
  if (!state.selectedChannelNodes.has(model.node)) {
    selectNodes("channel", [model.node]);
  }
  const nodes = filteredChannels().filter((m) => state.selectedChannelNodes.has(m.node)).map((m) => m.node);
  drag = { kind: "channels", nodes };
  event.dataTransfer.effectAllowed = "move";
  event.dataTransfer.setData("text/plain", String(nodes.length));
  toast(L(`Moving ${nodes.length} channel${nodes.length === 1 ? "" : "s"}`, `جارٍ نقل ${nodes.length} قناة`));
}

function onDragOver(event) {
  if (drag?.kind === "channels" && event.target.closest?.(".channel-row")) {
    event.preventDefault();
    event.target.closest(".channel-row").classList.add("drop-before");
  } else if (drag?.kind === "column" && event.target.closest?.(".channel-head-cell")) {
    event.preventDefault();
  }
}

function onDragLeave(event) {
  event.target.closest?.(".channel-row")?.classList.remove("drop-before");
}

function onDrop(event) {
  const current = drag;
  drag = null;
  if (current?.kind === "column") {
    const target = event.target.closest?.(".channel-head-cell");
    event.preventDefault();
    if (target && moveColumn(current.id, target.dataset.column)) renderChannels();
    return;
  }
  const model = rowModel(event.target);
  if (current?.kind !== "channels" || !model) return;
  event.preventDefault();
  reorderChannels(current.nodes, model.node);
}

function onDoubleClick(event) {
  const model = rowModel(event.target);
  if (!model) return;
  selectNodes("channel", [model.node]);
  renderChannels();
  showInspector("channelInspector");
}

function satelliteAngle() {
  const chosen = channelFilter.sat === "all" ? null : state.satellites.find((sat) => sat.uid === channelFilter.sat);
  return (chosen ?? state.satellites[0])?.angle ?? "0.0E";
}

// Ctrl+A in the view: every row of the table joins the selection.
export function selectAllChannels() {
  addToSelection("channel", filteredChannels().map((model) => model.node));
  renderChannels();
}

function bindHead() {
  const head = byId("channelHead");
  head.addEventListener("mousedown", (event) => {
    const handle = event.target.closest(".column-resizer");
    if (handle) beginChannelColumnResize(event, handle.dataset.resizeColumn, renderVirtualRows);
  });
  head.addEventListener("dblclick", (event) => {
    const handle = event.target.closest(".column-resizer");
    if (!handle) return;
    resetColumnWidth(handle.dataset.resizeColumn);
    renderChannels();
  });
}

function bindControls() {
  const on = (id, type, handler) => byId(id).addEventListener(type, handler);
  on("channelTypeFilter", "change", (event) => {
    channelFilter.type = event.target.value;
    clearSelection("channel");
    filtersChanged();
  });
  on("channelSatFilter", "change", (event) => {
    channelFilter.sat = event.target.value;
    channelFilter.tp = "all";
    updateChannelTpSelect();
    filtersChanged();
  });
  on("channelTpFilter", "change", (event) => {
    channelFilter.tp = event.target.value;
    filtersChanged();
  });
  on("channelSearch", "focus", warmSearchTexts);
  on("channelSearch", "input", (event) => {
    channelFilter.search = event.target.value;
    filtersChanged();
  });
  on("channelSort", "change", (event) => {
    channelFilter.sort = event.target.value;
    // A new order is read from its start.
    byId("channelScroll").scrollTop = 0;
    filtersChanged();
  });
  on("applyChannelSortBtn", "click", () => applyChannelViewOrder(filteredChannels(), channelFilter.sort));
  on("channelPropertiesBtn", "click", () => showInspector("channelInspector"));
  on("addChannelBtn", "click", () => addChannelTo(channelFilter.type, satelliteAngle()));
  on("moveSelectedChannelsBtn", "click", () => moveSelectedMainChannelsToPosition());
  on("moveChannelGroupBtn", "click", () => moveSelectedMarkerGroupToPosition());
  on("makeMarkerBtn", "click", () => makeSelectedChannelMarker());
  on("deleteMarkerBtn", "click", () => deleteSelectedMarkers());
  on("duplicateChannelBtn", "click", () => duplicateSelectedChannels());
  on("deleteChannelsBtn", "click", () => deleteSelectedChannels());
  on("lockToggleBtn", "click", () => toggleSelectedLock());
  on("applyChannelBtn", "click", () => applyChannelEdits(channelEditorFields()));
  on("columnChooserBtn", "click", () => {
    const chooser = byId("columnChooser");
    chooser.hidden = !chooser.hidden;
    if (!chooser.hidden) renderColumnChooser();
  });
  on("columnChooser", "change", (event) => {
    const box = event.target.closest("[data-column-choice]");
    if (!box) return;
    setColumnVisible(box.dataset.columnChoice, box.checked);
    renderChannels();
  });
  // A chosen menu entry closes its menu.
  byId("view-channels").addEventListener("click", (event) => {
    const item = event.target.closest?.(".menu-item");
    if (item) item.closest("details").open = false;
  });
  const scroller = byId("channelScroll");
  scroller.addEventListener("scroll", onScroll, { passive: true });
  const space = byId("channelVirtualSpace");
  space.addEventListener("click", onRowClick);
  space.addEventListener("dblclick", onDoubleClick);
  scroller.addEventListener("dragstart", onDragStart);
  scroller.addEventListener("dragover", onDragOver);
  scroller.addEventListener("dragleave", onDragLeave);
  scroller.addEventListener("drop", onDrop);
  scroller.addEventListener("dragend", () => (drag = null));
  bindHead();
  window.addEventListener("resize", () => {
    if (currentView() === "channels" && state.channelDoc) renderChannels();
  });
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape") byId("columnChooser").hidden = true;
  });
}

bindControls();
onWorkspace("workspace-reset", () => (rows = null));
registerView("channels", renderChannels);
