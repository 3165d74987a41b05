// The Picons view: loading a library, the summary cards, the search, status filter and order of the list,
// export and clearing. The rows are picon_rows.js, the editor picon_editor.js.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { onWorkspace } from "../workspace/events.js";
import { filteredPiconRows, piconCounts } from "../workspace/picon_order.js";
import { L } from "../commands/language.js";
import { clearPicons, loadPiconZip, loadPicons } from "../commands/picons.js";
import { exportPiconZip } from "../commands/picon_export.js";
import { piconErrorText } from "../commands/picon_messages.js";
import { toast } from "./feedback.js";
import { currentView, registerView } from "./navigation.js";
import { bindPiconRows, hidePiconThumbnails, renderPiconRows, showPiconListText } from "./picon_rows.js";
import { closePiconEditor, openPiconEditor } from "./picon_editor.js";

const byId = (id) => document.getElementById(id);

// The view's own choices; a new set starts again from the top of the list.
const filters = { search: "", status: "all", sort: "status" };
let startFromTop = true;

function card(caption, value, note, attention = false) {
  return (
    `<div class="picon-card${attention ? " attention" : ""}"><div class="picon-card-caption">${esc(caption)}</div>` +
    `<div class="picon-card-value">${esc(value)}</div><div class="picon-card-note">${esc(note)}</div></div>`
  );
}

function renderSummary(counts) {
  const megabytes = (counts.bytes / 1048576).toFixed(1);
  const open = counts.ambiguous + counts.unmatched;
  byId("piconSummary").innerHTML = [
    card(L("Picons loaded", "الشعارات المحملة"), counts.total.toLocaleString(), L(`${megabytes} MB · indexed lazily`, `${megabytes} MB · فهرسة عند الحاجة`)),
    card(L("Matched", "مطابق"), counts.matched.toLocaleString(), L("Exact names", "أسماء مطابقة تماماً")),
    card(L("Suggested", "مقترح"), counts.suggested.toLocaleString(), L("Name similarity", "تشابه الأسماء")),
    card(
      L("Review / unmatched", "للمراجعة / غير مطابق"),
      open.toLocaleString(),
      L(`${counts.ambiguous} review · ${counts.unmatched} unmatched`, `${counts.ambiguous} للمراجعة · ${counts.unmatched} غير مطابق`),
      open !== 0,
    ),
  ].join("");
}

export function renderPicons() {
  const matches = state.piconMatches;
  renderSummary(piconCounts(matches));
  byId("exportPiconsBtn").disabled = matches.length === 0;
  const fromTop = startFromTop;
  startFromTop = false;
  if (!matches.length) return void showPiconListText(L("Open a picon folder or image files after loading the channel list.", "افتح مجلد شعارات أو ملفات صور بعد تحميل قائمة القنوات."));
  const rows = filteredPiconRows(matches, filters);
  if (!rows.length) return void showPiconListText(L("No picons match the current search or filter.", "لا توجد شعارات تطابق البحث أو التصفية الحالية."));
  renderPiconRows(rows, { fromTop });
}

function renderFromTop() {
  startFromTop = true;
  renderPicons();
}

// The hidden pickers are emptied before each use, so the same choice again still loads.
function openPicker(id) {
  const picker = byId(id);
  picker.value = "";
  picker.click();
}

function bindPicons() {
  byId("openPiconFolderBtn").addEventListener("click", () => openPicker("piconFolderInput"));
  byId("openPiconsBtn").addEventListener("click", () => openPicker("piconFallbackInput"));
  byId("openPiconZipBtn").addEventListener("click", () => openPicker("piconZipInput"));
  for (const id of ["piconFolderInput", "piconFallbackInput"]) {
    byId(id).addEventListener("change", (event) => loadPicons(event.target.files).catch((error) => toast(piconErrorText(error), 7000)));
  }
  byId("piconZipInput").addEventListener("change", (event) => {
    const file = event.target.files?.[0];
    if (file) loadPiconZip(file).catch((error) => toast(piconErrorText(error), 7000));
  });
  byId("exportPiconsBtn").addEventListener("click", () => exportPiconZip());
  byId("clearPiconsBtn").addEventListener("click", () => clearPicons());
  byId("piconSearch").addEventListener("input", (event) => {
    filters.search = event.target.value;
    renderFromTop();
  });
  byId("piconStatusFilter").addEventListener("change", (event) => {
    filters.status = event.target.value;
    renderFromTop();
  });
  byId("piconSort").addEventListener("change", (event) => {
    filters.sort = event.target.value;
    renderFromTop();
  });
  bindPiconRows(openPiconEditor);
}

bindPicons();
// A view out of sight keeps no thumbnails; it draws them again when it is shown.
registerView("picons", renderPicons, hidePiconThumbnails);
onWorkspace("picons-changed", ({ reset }) => {
  if (reset) startFromTop = true;
  if (currentView() === "picons") renderPicons();
  else hidePiconThumbnails();
});
onWorkspace("workspace-reset", () => {
  closePiconEditor();
  renderFromTop();
});
