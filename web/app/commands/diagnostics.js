// Diagnostics on request: analysing the lists, and repairing them as one undo step. The result reaches
// the page through "diagnostics-changed".
import { L } from "./language.js";
import { page } from "./port.js";
import { requireWorkspace } from "./preconditions.js";
import { repairAppliedText, repairedToast } from "./messages.js";
import { onWorkspace } from "../workspace/events.js";
import { isLongList } from "../workspace/models.js";
import { analyseWorkspace, findingCount } from "../workspace/diagnostics.js";
import { repairAsUndoStep } from "../workspace/repair.js";
import { formatSteps } from "./format_table.js";

// The callers decide what the toast says.
function analyse() {
  const findings = findingCount(analyseWorkspace(formatSteps()));
  page.status(() => L(`Diagnostics: ${findings} finding(s)`, `التشخيص: ${findings} نتيجة`));
}

export function runDiagnostics() {
  if (!requireWorkspace(L("run diagnostics", "تشغيل التشخيص"))) return;
  analyse();
  page.notify(L("Diagnostics completed", "اكتمل التشخيص"));
}

// From the button: a long list is announced before the analysis holds the page.
export async function analyseLists() {
  await page.progress(() => L("Analysing the lists…", "جارٍ تحليل القوائم…"), isLongList());
  runDiagnostics();
}

// The repair's own toast stays: the analysis after it does not replace it with "Diagnostics completed".
export async function repairLists() {
  await page.progress(() => L("Repairing the lists…", "جارٍ إصلاح القوائم…"), isLongList());
  if (!requireWorkspace(L("repair", "الإصلاح"))) return;
  const report = repairAsUndoStep(() => L("Repair Automatically", "إصلاح تلقائي"));
  analyse();
  if (report.total > 0) return;
  if (report.unresolved > 0) {
    page.notify(
      L(
        `${report.unresolved} item(s) need review; safe export will preserve or skip unsupported references.`,
        `${report.unresolved} عنصر يحتاج إلى مراجعة؛ سيحافظ التصدير الآمن على المراجع غير المدعومة أو يتخطاها.`,
      ),
      6000,
    );
  } else {
    page.notify(L("No automatic corrections were needed.", "لم تكن هناك حاجة إلى تصحيحات تلقائية."));
  }
}

// Every repair that corrected something says so: the silent ones (on opening, before saving) only on the status line.
onWorkspace("repaired", ({ report, silent }) => {
  page.status(() => repairAppliedText(report));
  if (!silent) page.notify(repairedToast(report), 5200);
});
