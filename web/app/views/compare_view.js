// The Compare view: the other list chosen, counts per kind, the differences in a virtual list with
// filters, and ordering the open list like the other.
import { state } from "../workspace/state.js";
import { esc } from "../workspace/helpers.js";
import { onWorkspace } from "../workspace/events.js";
import { L } from "../commands/language.js";
import { compareWith, compareWithReference, orderLikeReference } from "../commands/compare.js";
import { VirtualList } from "./virtual_list.js";
import { registerView } from "./navigation.js";

const byId = (id) => document.getElementById(id);

// The view's own state: the other list and its comparison with the open list as it was at `version`.
let compared = null;
let list = null;

const KIND_NAMES = {
  channels: ["Channels", "القنوات"],
  satellites: ["Satellites", "الأقمار"],
  transponders: ["Transponders", "الترددات"],
  groups: ["Favourite groups", "مجموعات المفضلة"],
};

const FIELD_NAMES = {
  order: ["order", "الترتيب"],
  name: ["name", "الاسم"],
  locked: ["lock", "القفل"],
  groups: ["favourite groups", "مجموعات المفضلة"],
  satellite: ["satellite", "القمر"],
  frequency: ["tuning", "الضبط"],
  sid: ["SID", "SID"],
  number: ["number", "الرقم"],
  position: ["place", "المكان"],
};

const DESCRIBE = {
  channels: (c) => `${c.position}. ${c.name} · ${c.angle} ${c.freq} ${c.polar} ${c.sr} · SID ${c.sid}${c.locked ? " · 🔒" : ""}${c.groups.length ? ` · ★ ${c.groups.join(", ")}` : ""}`,
  satellites: (s) => `${s.name} · ${s.angle}`,
  transponders: (t) => `${t.angle} · ${t.freq} ${t.polar} ${t.sr}`,
  groups: (g) => `${g.number}. ${g.name}`,
};

function rowsOf(kind, status) {
  const part = compared.result[kind];
  const rows = [];
  if (status === "all" || status === "onlyA") for (const item of part.onlyA) rows.push({ kind, status: "onlyA", a: item, b: null });
  if (status === "all" || status === "onlyB") for (const item of part.onlyB) rows.push({ kind, status: "onlyB", a: null, b: item });
  if (status === "all" || status === "changed") for (const { a, b, fields } of part.changed) rows.push({ kind, status: "changed", a, b, fields });
  return rows;
}

const STATUS_WORDS = {
  onlyA: ["Only here", "هنا فقط"],
  onlyB: ["Only there", "هناك فقط"],
  changed: ["Changed", "تغيّر"],
};

function rowMarkup(row) {
  const side = (item) => (item ? esc(DESCRIBE[row.kind](item)) : "—");
  const fields = row.fields ? row.fields.map((field) => L(...(FIELD_NAMES[field] ?? [field, field]))).join(", ") : "";
  return (
    `<div class="compare-row ${row.status}"><span class="compare-status">${esc(L(...STATUS_WORDS[row.status]))}</span>` +
    `<span class="compare-side" title="${side(row.a)}">${side(row.a)}</span><span class="compare-side" title="${side(row.b)}">${side(row.b)}</span>` +
    `<small>${esc(fields)}</small></div>`
  );
}

function card(kind) {
  const part = compared.result[kind];
  const value = `${part.onlyA.length} / ${part.onlyB.length} / ${part.changed.length}`;
  return (
    `<div class="diagnostic-card${part.onlyA.length + part.onlyB.length + part.changed.length ? "" : " good"}">` +
    `<div class="diagnostic-card-caption">${esc(L(...KIND_NAMES[kind]))}</div><div class="diagnostic-card-value">${esc(value)}</div>` +
    `<div class="compare-card-note">${esc(L(`only here / only there / changed · ${part.same} same`, `هنا فقط / هناك فقط / تغيّر · ${part.same} متطابقة`))}</div></div>`
  );
}

export function renderCompare() {
  byId("orderLikeBtn").disabled = !compared;
  list ??= new VirtualList(byId("compareScroller"), byId("compareList"), { pitch: 46, renderRow: rowMarkup });
  if (!compared) {
    byId("compareTitle").textContent = L("No list compared yet", "لم تتم مقارنة أي قائمة بعد");
    byId("compareSummary").innerHTML = "";
    list.show([]);
    return;
  }
  // Edits made since are compared again when the view is drawn.
  if (compared.version !== state.modelsVersion) compared = { reference: compared.reference, result: compareWithReference(compared.reference), version: state.modelsVersion };
  const { reference, result } = compared;
  byId("compareTitle").textContent = L(`Open list ↔ ${reference.name}`, `القائمة المفتوحة ↔ ${reference.name}`);
  byId("compareSummary").innerHTML = Object.keys(KIND_NAMES).map(card).join("");
  const named = result.channels.matchedByName;
  if (named) byId("compareTitle").textContent += L(` · ${named} channel(s) matched by name`, ` · ${named} قناة طوبقت بالاسم`);
  list.show(rowsOf(byId("compareKind").value, byId("compareStatus").value));
}

function bindCompare() {
  byId("compareWithBtn").addEventListener("click", async () => {
    const done = await compareWith();
    if (!done) return;
    compared = { ...done, version: state.modelsVersion };
    renderCompare();
  });
  byId("orderLikeBtn").addEventListener("click", () => {
    if (!compared) return;
    orderLikeReference(compared.reference, { others: byId("orderOthers").value, names: byId("orderNames").checked });
  });
  for (const id of ["compareKind", "compareStatus"]) byId(id).addEventListener("change", renderCompare);
}

bindCompare();
registerView("compare", renderCompare);
onWorkspace("workspace-reset", () => {
  compared = null;
  renderCompare();
});
