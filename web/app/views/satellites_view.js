// The Satellites view: the satellites searched and sorted, their editor, and reordering by drag.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { channelsByAngle, filteredSatellites } from "../workspace/satellite_order.js";
import { L, plural } from "../commands/language.js";
import { addSatelliteFlow, applySatellite, applySatelliteViewOrder, deleteSatellites, duplicateSatellite } from "../commands/satellite_commands.js";
import { reorderNodeGroup } from "../commands/channel_commands.js";
import { registerView } from "./navigation.js";
import { selectSatellite, selectWithPointer } from "../workspace/selection.js";
import { showInspector } from "./panes.js";
import { fieldHtml, bindKeyboardButtons } from "./fields.js";
import { bindNodeDrag } from "./node_drag.js";
import { renderSatelliteDisplayName } from "./flag_pictures.js";

const byId = (id) => document.getElementById(id);
const view = { search: "", sort: "original" };
let shown = [];

function renderSatelliteEditor() {
  const sat = state.selectedSatellite;
  byId("applySatBtn").disabled = !sat;
  byId("duplicateSatBtn").disabled = !sat;
  const form = byId("satEditor");
  if (!sat) {
    form.innerHTML = `<p class="inspector-summary">${esc(L("Select a satellite to edit.", "اختر قمراً لتعديله."))}</p>`;
    return;
  }
  form.innerHTML = [
    fieldHtml("satName", L("Satellite name", "اسم القمر"), sat.name, { full: true, keyboard: true }),
    `<p class="field full field-hint">${esc(L("Use the Flags tab on the keyboard to insert a real flag into the satellite name, for example 🇹🇷 TurkSat 42E.", "استخدم تبويب الأعلام في لوحة المفاتيح لإدراج علم حقيقي في اسم القمر، مثل 🇹🇷 TurkSat 42E."))}</p>`,
    fieldHtml("satAngle", L("Angle", "الزاوية"), sat.angle, { keyboard: true }),
    fieldHtml("satDiseqc", "DiSEqC", sat.diseqc),
    fieldHtml("satLnb1", "LNB 1", sat.lnb),
    fieldHtml("satLnb2", "LNB 2", sat.lnb2),
    fieldHtml("satSelected", L("Selected", "محدد"), sat.selected ? "1" : "0", { options: ["0", "1"] }),
  ].join("");
  bindKeyboardButtons(form);
}

export function renderSatellites() {
  shown = filteredSatellites(view.search, view.sort);
  const counts = channelsByAngle();
  byId("satVisibleCount").textContent = L(`${shown.length} ${plural(shown.length, "satellite", "satellites")}`, `${shown.length} قمر`);
  byId("satBody").innerHTML = shown
    .map((sat, i) => {
      const selected = state.selectedSatNodes.has(sat.node) ? " selected" : "";
      const yes = sat.selected ? `<span class="pill good">${L("YES", "نعم")}</span>` : `<span class="pill">${L("NO", "لا")}</span>`;
      return (
        `<tr class="node-row${selected}" draggable="true" data-row="${i}"><td class="grip">☷</td><td>${i + 1}</td>` +
        `<td class="cell-strong">${renderSatelliteDisplayName(sat.name)}</td><td>${esc(sat.angle)}</td><td>${esc(sat.lnb)}</td><td>${esc(sat.lnb2)}</td>` +
        `<td>${esc(sat.diseqc)}</td><td>${yes}</td><td>${sat.tps.length}</td><td>${(counts.get(sat.angle) ?? 0).toLocaleString()}</td></tr>`
      );
    })
    .join("");
  renderSatelliteEditor();
}

const rowSatellite = (target) => shown[Number(target.closest?.("tr[data-row]")?.dataset.row)] ?? null;

function bind() {
  const on = (id, type, handler) => byId(id).addEventListener(type, handler);
  // The flows draw through the models' rebuild.
  on("satSearch", "input", (event) => {
    view.search = event.target.value;
    renderSatellites();
  });
  on("satSort", "change", (event) => {
    view.sort = event.target.value;
    renderSatellites();
  });
  on("applySatSortBtn", "click", () => applySatelliteViewOrder(view.search, view.sort));
  on("satPropertiesBtn", "click", () => showInspector("satInspector"));
  on("addSatBtn", "click", addSatelliteFlow);
  on("deleteSatBtn", "click", deleteSatellites);
  on("duplicateSatBtn", "click", duplicateSatellite);
  on("applySatBtn", "click", () =>
    applySatellite({
      name: byId("satName").value.trim(),
      angle: byId("satAngle").value.trim(),
      diseqc: byId("satDiseqc").value.trim(),
      lnb1: byId("satLnb1").value.trim(),
      lnb2: byId("satLnb2").value.trim(),
      selected: byId("satSelected").value,
    }),
  );
  const body = byId("satBody");
  body.addEventListener("click", (event) => {
    const sat = rowSatellite(event.target);
    if (!sat) return;
    selectWithPointer("sat", sat.node, shown.map((s) => s.node), event);
    selectSatellite(sat);
    renderSatellites();
  });
  body.addEventListener("dblclick", (event) => {
    if (rowSatellite(event.target)) showInspector("satInspector");
  });
  bindNodeDrag(body, {
    kind: "sat",
    nodeAt: (target) => rowSatellite(target)?.node ?? null,
    inOrder: () => shown.map((s) => s.node),
    drop: (nodes, target) => reorderNodeGroup(nodes, target, "channel"),
  });
}

bind();
registerView("satellites", renderSatellites);
