// The Diagnostics view: the cards and findings of the result it is given.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { L, currentLanguage } from "../commands/language.js";
import { onWorkspace } from "../workspace/events.js";
import { findingCount } from "../workspace/diagnostics.js";
import { runDiagnostics } from "../commands/diagnostics.js";
import { findingText } from "../commands/messages.js";
import { validationLine } from "./feedback.js";
import { VirtualList } from "./virtual_list.js";
import { currentView, registerView } from "./navigation.js";

const byId = (id) => document.getElementById(id);

const SEVERITY_WORDS = {
  error: ["Error", "خطأ"],
  warning: ["Warning", "تحذير"],
  good: ["Good", "سليم"],
};

function card(caption, value, tone) {
  return `<div class="diagnostic-card ${tone}"><div class="diagnostic-card-caption">${esc(caption)}</div><div class="diagnostic-card-value">${esc(value)}</div></div>`;
}

// A row of one height: title and detail keep to a line each, the whole texts show on hover.
function findingLine(finding) {
  const { severity, title, detail, code } = findingText(finding);
  return (
    `<li class="diagnostic-item ${severity}">` +
    `<span class="diagnostic-severity">${esc(L(...SEVERITY_WORDS[severity]))}</span>` +
    `<div class="diagnostic-text"><div class="diagnostic-title" title="${esc(title)}">${esc(title)}</div>` +
    `<div class="diagnostic-detail" title="${esc(detail)}">${esc(detail)}</div></div>` +
    `<code class="diagnostic-code">${esc(code)}</code></li>`
  );
}

function validationText(result) {
  if (result.errors > 0) return L("Structure errors detected", "تم اكتشاف أخطاء في البنية");
  if (findingCount(result) > 0) return L("File valid · review warnings", "الملف صالح · راجع التحذيرات");
  return L("File validated", "تم التحقق من الملف");
}

// Edits do not change the result, so the redraws after them keep the list as it is drawn and scrolled.
let listed = { result: null, language: null };
let findingList = null;

function drawList(result) {
  if (listed.result === result && listed.language === currentLanguage()) return;
  listed = { result, language: currentLanguage() };
  findingList ??= new VirtualList(byId("diagnosticScroller"), byId("diagnosticList"), { pitch: 62, renderRow: findingLine });
  findingList.show(result.issues);
}

function drawDiagnostics(result) {
  const findings = findingCount(result);
  byId("diagnosticSummary").innerHTML = [
    result.errors > 0
      ? card(L("File & favorites", "الملف والمفضلة"), L("CHECK", "للفحص"), "bad")
      : card(L("File & favorites", "الملف والمفضلة"), L("VALID", "صالح"), "good"),
    card(L("Confirmed repeats", "تكرارات مؤكدة"), result.sameGroupDuplicates, result.sameGroupDuplicates ? "warning" : "neutral"),
    card(L("Multi-group channels", "قنوات متعددة المجموعات"), result.multiGroup, "neutral"),
    card(L("Total findings", "إجمالي النتائج"), findings, findings ? "warning" : "neutral"),
  ].join("");
  drawList(result);
  validationLine(() => validationText(result));
}

// Drawing draws the result there is; the analysis draws its own when it comes back on the event.
registerView("diagnostics", () => state.diagnostics && drawDiagnostics(state.diagnostics));
onWorkspace("diagnostics-changed", drawDiagnostics);

// The view shown without a result (just opened, or its lists replaced) asks for the analysis.
export function analyseWhenShown() {
  if (currentView() === "diagnostics" && !state.diagnostics) runDiagnostics();
}
onWorkspace("models-rebuilt", analyseWhenShown);
