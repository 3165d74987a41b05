// The Diagnostics view: running the analysis, repairing on request, and drawing the cards and findings.
import { state } from "../workspace/state.js";
import { esc, L } from "../workspace/helpers.js";
import { onWorkspace } from "../workspace/events.js";
import { collectDiagnostics } from "../workspace/diagnostics.js";
import { repairAsUndoStep } from "../workspace/repair.js";
import { status, toast, validationLine } from "./feedback.js";
import { requireWorkspace } from "./workspace_view.js";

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

function findingLine({ severity, title, detail, code }) {
  return (
    `<li class="diagnostic-item ${severity}">` +
    `<span class="diagnostic-severity">${esc(L(...SEVERITY_WORDS[severity]))}</span>` +
    `<div class="diagnostic-text"><div class="diagnostic-title">${esc(title)}</div><div class="diagnostic-detail">${esc(detail)}</div></div>` +
    `<code class="diagnostic-code">${esc(code)}</code></li>`
  );
}

function validationText(result) {
  if (result.errors > 0) return L("Structure errors detected", "تم اكتشاف أخطاء في البنية");
  if (notGood(result.issues).length > 0) return L("File valid · review warnings", "الملف صالح · راجع التحذيرات");
  return L("File validated", "تم التحقق من الملف");
}

// Edits do not change the result, so the redraws after them keep the list drawn: a long one is costly to rebuild.
let listed = { result: null, language: null };

function drawList(result) {
  if (listed.result === result && listed.language === state.language) return;
  listed = { result, language: state.language };
  byId("diagnosticList").innerHTML = result.issues.map(findingLine).join("");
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

const REPAIR_PARTS = [
  ["sections", "missing section(s) added", "قسم مفقود أضيف"],
  ["names", "blank name(s) filled", "اسم فارغ مُلئ"],
  ["satellites", "satellite position(s) restored", "موقع قمر استعيد"],
  ["transponders", "transponder value(s) restored", "قيمة ترددات استعيدت"],
  ["relinked", "channel(s) aligned to their transponder", "قناة حوذيت مع ترددها"],
  ["createdTp", "missing transponder(s) created", "تردد مفقود أنشئ"],
  ["favoriteLinks", "favorite record(s) relinked", "سجل مفضلة أعيد ربطه"],
  ["favoriteDuplicates", "repeated favorite record(s) removed", "سجل مفضلة مكرر أزيل"],
  ["groups", "favorite group(s) renumbered", "مجموعة مفضلة أعيد ترقيمها"],
];

// What a repair changed, as one line: "29 blank name(s) filled · 2 favorite record(s) relinked".
export function repairSummary(report) {
  return REPAIR_PARTS.filter(([field]) => report[field] > 0)
    .map(([field, en, ar]) => `${report[field]} ${L(en, ar)}`)
    .join(" · ");
}

// Analyses, stores and draws; the callers decide what the toast says.
function analyse() {
  state.diagnostics = collectDiagnostics();
  renderDiagnostics();
  const findings = notGood(state.diagnostics.issues).length;
  status(L(`Diagnostics: ${findings} finding(s)`, `التشخيص: ${findings} نتيجة`));
}

export function runDiagnostics() {
  if (!requireWorkspace("run diagnostics")) return;
  analyse();
  toast(L("Diagnostics completed", "اكتمل التشخيص"));
}

// The repair's own toast stays: the analysis after it does not replace it with "Diagnostics completed".
export function repairWorkspaceFromDiagnostics() {
  if (!requireWorkspace("repair")) return;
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
  if (silent) return;
  const plural = report.total === 1 ? "" : "s";
  toast(
    L(
      `${report.total} recoverable issue${plural} repaired automatically`,
      `تم إصلاح ${report.total} مشكلة قابلة للإصلاح تلقائيًا`,
    ),
    5200,
  );
});
