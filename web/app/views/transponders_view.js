// The Transponders view: one satellite's transponders with their channel counts and duplicate marks,
// their editor, and reordering by drag within the satellite.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { filteredTps } from "../workspace/satellite_order.js";
import { L, plural } from "../commands/language.js";
import { addTp, applyTp, deleteTps, duplicateTp } from "../commands/satellite_commands.js";
import { reorderNodeGroup } from "../commands/channel_commands.js";
import { registerView } from "./navigation.js";
import { clearSelection, selectSatellite, selectTransponder, selectWithPointer } from "../workspace/selection.js";
import { showInspector } from "./panes.js";
import { fieldHtml, bindKeyboardButtons } from "./fields.js";
import { bindNodeDrag } from "./node_drag.js";

const byId = (id) => document.getElementById(id);
const view = { search: "" };
let shown = [];

// The satellite chosen in the select, else the selected one, else the first.
function shownSatellite() {
  const chosen = byId("tpSatSelect").value;
  return state.satellites.find((s) => s.uid === chosen) ?? state.selectedSatellite ?? state.satellites[0] ?? null;
}

// What the view does acts on the satellite it shows, which becomes the selected one, with a transponder
// of its own or none.
function takeShownSatellite() {
  const sat = shownSatellite();
  selectSatellite(sat);
  if (!sat?.tps.includes(state.selectedTp)) selectTransponder(null);
}

// The transponder being edited: the selected one when it belongs to the satellite shown.
const editedTp = (sat) => (sat?.tps.includes(state.selectedTp) ? state.selectedTp : null);

function renderTpEditor(tp) {
  byId("applyTpBtn").disabled = !tp;
  byId("duplicateTpBtn").disabled = !tp;
  const form = byId("tpEditor");
  if (!tp) {
    form.innerHTML = `<p class="inspector-summary">${esc(L("Select a transponder to edit.", "اختر تردداً لتعديله."))}</p>`;
    return;
  }
  form.innerHTML = [
    fieldHtml("tpFreq", L("Frequency", "التردد"), tp.getAttribute("freq"), { keyboard: true }),
    fieldHtml("tpSr", L("Symbol rate", "معدل الترميز"), tp.getAttribute("symbolrate"), { keyboard: true }),
    fieldHtml("tpPol", L("Polarisation", "الاستقطاب"), tp.getAttribute("polar"), { options: ["H", "V", "L", "R"] }),
  ].join("");
  bindKeyboardButtons(form);
}

export function renderTransponders() {
  const sat = shownSatellite();
  shown = filteredTps(sat, view.search);
  byId("tpVisibleCount").textContent = L(`${shown.length} ${plural(shown.length, "transponder", "transponders")}`, `${shown.length} تردد`);
  byId("tpBody").innerHTML = shown
    .map(({ tp, tv, radio, duplicate }, i) => {
      const selected = state.selectedTpNodes.has(tp) ? " selected" : "";
      const statusCell = duplicate ? `<span class="pill warn">${L("DUPLICATE", "مكرر")}</span>` : `<span class="pill good">${L("OK", "سليم")}</span>`;
      return (
        `<tr class="node-row${selected}" draggable="true" data-row="${i}"><td class="grip">☷</td><td>${i + 1}</td>` +
        `<td class="cell-strong">${esc(tp.getAttribute("freq"))}</td><td>${esc(tp.getAttribute("symbolrate"))}</td><td>${esc(tp.getAttribute("polar"))}</td>` +
        `<td>${tv}</td><td>${radio}</td><td>${statusCell}</td></tr>`
      );
    })
    .join("");
  renderTpEditor(editedTp(sat));
}

const rowTp = (target) => shown[Number(target.closest?.("tr[data-row]")?.dataset.row)]?.tp ?? null;

function bind() {
  const on = (id, type, handler) => byId(id).addEventListener(type, handler);
  // The flows draw through the models' rebuild.
  const run = (flow) => () => {
    takeShownSatellite();
    flow();
  };
  on("tpSatSelect", "change", () => {
    takeShownSatellite();
    clearSelection("tp");
    selectTransponder(null);
    renderTransponders();
  });
  on("tpSearch", "input", (event) => {
    view.search = event.target.value;
    renderTransponders();
  });
  on("tpPropertiesBtn", "click", () => showInspector("tpInspector"));
  on("addTpBtn", "click", run(() => addTp(state.selectedSatellite)));
  on("deleteTpBtn", "click", run(deleteTps));
  on("duplicateTpBtn", "click", run(duplicateTp));
  on("applyTpBtn", "click", run(() => applyTp({ freq: byId("tpFreq").value.trim(), sr: byId("tpSr").value.trim(), polar: byId("tpPol").value })));
  const body = byId("tpBody");
  body.addEventListener("click", (event) => {
    const tp = rowTp(event.target);
    if (!tp) return;
    takeShownSatellite();
    selectWithPointer("tp", tp, shown.map((row) => row.tp), event);
    selectTransponder(tp);
    renderTransponders();
  });
  body.addEventListener("dblclick", (event) => {
    if (rowTp(event.target)) showInspector("tpInspector");
  });
  bindNodeDrag(body, {
    kind: "tp",
    nodeAt: rowTp,
    inOrder: () => shown.map((row) => row.tp),
    drop: (nodes, target) => {
      takeShownSatellite();
      reorderNodeGroup(nodes, target, "channel");
    },
  });
}

bind();
registerView("transponders", renderTransponders);
