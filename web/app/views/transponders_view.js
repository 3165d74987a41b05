// The Transponders view: one satellite's transponders with their channel counts and duplicate marks,
// their editor, and reordering by drag within the satellite.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { filteredTps } from "../workspace/satellite_order.js";
import { L, plural } from "../commands/language.js";
import { addTp, applyTp, deleteTps, duplicateTp } from "../commands/satellite_commands.js";
import { reorderNodeGroup } from "../commands/channel_commands.js";
import { currentView, registerView } from "./navigation.js";
import { selectSetWithMouse } from "./selection.js";
import { showInspector } from "./panes.js";
import { fieldHtml, bindKeyboardButtons } from "./fields.js";
import { bindNodeDrag } from "./node_drag.js";

const byId = (id) => document.getElementById(id);
const view = { search: "" };
let shown = [];

// The satellite chosen in the select, else the selected one, else the first; it becomes the selected one.
export function selectedTpSatellite() {
  const chosen = byId("tpSatSelect").value;
  const sat = state.satellites.find((s) => s.uid === chosen) ?? state.selectedSatellite ?? state.satellites[0] ?? null;
  state.selectedSatellite = sat;
  return sat;
}

function renderTpEditor() {
  const tp = state.selectedTp;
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
  const sat = selectedTpSatellite();
  if (state.selectedTp && !sat?.tps.includes(state.selectedTp)) state.selectedTp = null;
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
  renderTpEditor();
}

const redraw = () => {
  if (currentView() === "transponders") renderTransponders();
};
const rowTp = (target) => shown[Number(target.closest?.("tr[data-row]")?.dataset.row)]?.tp ?? null;

function bind() {
  const on = (id, type, handler) => byId(id).addEventListener(type, handler);
  const then = (flow) => Promise.resolve(flow).then(redraw);
  on("tpSatSelect", "change", () => {
    state.selectedTpNodes.clear();
    state.selectedTp = null;
    renderTransponders();
  });
  on("tpSearch", "input", (event) => {
    view.search = event.target.value;
    renderTransponders();
  });
  on("tpPropertiesBtn", "click", () => showInspector("tpInspector"));
  on("addTpBtn", "click", () => then(addTp(selectedTpSatellite())));
  on("deleteTpBtn", "click", () => then(deleteTps()));
  on("duplicateTpBtn", "click", () => then(duplicateTp()));
  on("applyTpBtn", "click", () => then(applyTp({ freq: byId("tpFreq").value.trim(), sr: byId("tpSr").value.trim(), polar: byId("tpPol").value })));
  const body = byId("tpBody");
  body.addEventListener("click", (event) => {
    const tp = rowTp(event.target);
    if (!tp) return;
    selectSetWithMouse(event, tp, state.selectedTpNodes, shown.map((row) => row.tp), "tpAnchor");
    state.selectedTp = tp;
    renderTransponders();
  });
  body.addEventListener("dblclick", (event) => {
    if (rowTp(event.target)) showInspector("tpInspector");
  });
  bindNodeDrag(body, {
    kind: "tp",
    nodeAt: rowTp,
    selection: () => state.selectedTpNodes,
    inOrder: () => shown.map((row) => row.tp),
    drop: (nodes, target) => {
      reorderNodeGroup(nodes, target, "channel");
      redraw();
    },
  });
}

bind();
registerView("transponders", renderTransponders);
