// The Compare view: the other list chosen, counts per kind, the differences in a virtual list with
// filters, and ordering the open list like the other.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { onWorkspace } from "../workspace/events.js";
import { L } from "../commands/language.js";
import { compareWith, compareWithReference, orderLikeReference } from "../commands/compare.js";
import { VirtualList } from "./virtual_list.js";
import { KINDS, differenceRow, differenceRows, kindDifferences } from "./difference_rows.js";
import { registerView } from "./navigation.js";

const byId = (id) => document.getElementById(id);

// The view's own state: the other list and its comparison with the open list as it was at `version`.
let compared = null;
let list = null;

const STATUS_WORDS = {
  onlyA: ["Only here", "هنا فقط"],
  onlyB: ["Only there", "هناك فقط"],
  changed: ["Changed", "تغيّر"],
};
const rowMarkup = differenceRow(STATUS_WORDS);

function card(kind) {
  const part = compared.result[kind];
  const value = `${part.onlyA.length} / ${part.onlyB.length} / ${part.changed.length}`;
  return (
    `<div class="diagnostic-card${kindDifferences(part) ? "" : " good"}">` +
    `<div class="diagnostic-card-caption">${esc(L(...KINDS[kind]))}</div><div class="diagnostic-card-value">${esc(value)}</div>` +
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
  byId("compareSummary").innerHTML = Object.keys(KINDS).map(card).join("");
  const named = result.channels.matchedByName;
  if (named) byId("compareTitle").textContent += L(` · ${named} channel(s) matched by name`, ` · ${named} قناة طوبقت بالاسم`);
  list.show(differenceRows(result, byId("compareKind").value, byId("compareStatus").value));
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
    orderLikeReference(compared.reference, { others: byId("orderOthers").value, names: byId("orderNames").checked, groups: byId("orderGroups").checked });
  });
  for (const id of ["compareKind", "compareStatus"]) byId(id).addEventListener("change", renderCompare);
}

bindCompare();
registerView("compare", renderCompare);
onWorkspace("workspace-reset", () => {
  compared = null;
  renderCompare();
});
