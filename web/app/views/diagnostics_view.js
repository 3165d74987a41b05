// The Diagnostics view: running the analysis, repairing on request, and drawing the cards and findings.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { L, currentLanguage } from "../commands/language.js";
import { onWorkspace } from "../workspace/events.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { repairAsUndoStep } from "../workspace/repair.js";
import { requireWorkspace } from "../commands/preconditions.js";
import { findingText, repairAppliedText, repairedToast } from "../commands/messages.js";
import { status, toast, validationLine } from "./feedback.js";
import { VirtualList } from "./virtual_list.js";
import { registerView } from "./navigation.js";

const byId = (id) => document.getElementById(id);

const SEVERITY_WORDS = {
  error: ["Error", "خطأ"],
  warning: ["Warning", "تحذير"],
  good: ["Good", "سليم"],
};

const notGood = (issues) => issues.filter((issue) => issue.severity !== "good");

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
  if (notGood(result.issues).length > 0) return L("File valid · review warnings", "الملف صالح · راجع التحذيرات");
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

export function renderDiagnostics() {
  const result = state.diagnostics;
  if (!result) return void runDiagnostics();
  const findings = notGood(result.issues).length;
  byId("diagnosticSummary").innerHTML = [
    result.errors > 0
      ? card(L("File & favorites", "الملف والمفضلة"), "CHECK", "bad")
      : card(L("File & favorites", "الملف والمفضلة"), "VALID", "good"),
    card(L("Confirmed repeats", "تكرارات مؤكدة"), result.sameGroupDuplicates, result.sameGroupDuplicates ? "warning" : "neutral"),
    card(L("Multi-group channels", "قنوات متعددة المجموعات"), result.multiGroup, "neutral"),
    card(L("Total findings", "إجمالي النتائج"), findings, findings ? "warning" : "neutral"),
  ].join("");
  drawList(result);
  validationLine(validationText(result));
}

// Analyses (the result is drawn when the workspace announces it); the callers decide what the toast says.
function analyse() {
  analyseWorkspace();
  const findings = notGood(state.diagnostics.issues).length;
  status(L(`Diagnostics: ${findings} finding(s)`, `التشخيص: ${findings} نتيجة`));
}

export function runDiagnostics() {
  if (!requireWorkspace(L("run diagnostics", "تشغيل التشخيص"))) return;
  analyse();
  toast(L("Diagnostics completed", "اكتمل التشخيص"));
}

// The repair's own toast stays: the analysis after it does not replace it with "Diagnostics completed".
export function repairWorkspaceFromDiagnostics() {
  if (!requireWorkspace(L("repair", "الإصلاح"))) return;
  const report = repairAsUndoStep(L("Repair Automatically", "إصلاح تلقائي"));
  analyse();
  if (report.total > 0) return;
  if (report.unresolved > 0) {
    toast(
      L(
        `${report.unresolved} item(s) need review; safe export will preserve or skip unsupported references.`,
        `${report.unresolved} عنصر يحتاج إلى مراجعة؛ سيحافظ التصدير الآمن على المراجع غير المدعومة أو يتخطاها.`,
      ),
      6000,
    );
  } else {
    toast(L("No automatic corrections were needed.", "لم تكن هناك حاجة إلى تصحيحات تلقائية."));
  }
}

onWorkspace("repaired", ({ report, silent }) => {
  status(repairAppliedText(report));
  if (!silent) toast(repairedToast(report), 5200);
});
registerView("diagnostics", renderDiagnostics);
onWorkspace("diagnostics-changed", renderDiagnostics);
