// "Save + Backup" and "Export": repair, prepare and validate the lists, then write them in the project's
// format through the native save dialog.
import { L } from "./language.js";
import { repairingWorkspace } from "../workspace/repair.js";
import { isLongList } from "../workspace/models.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { page } from "./port.js";
import { requireWorkspace } from "./preconditions.js";
import { isCancel } from "./native_save.js";
import { CHECK_STEP, NeedsReview, inSteps } from "./save_steps.js";
import { formatSteps } from "./format_table.js";

const COMMANDS = {
  save: {
    failed: ["Save failed", "فشل الحفظ"],
    cancelled: ["Save cancelled · nothing was written", "تم إلغاء الحفظ · لم يُكتب شيء"],
    review: ["Save needs review: ", "الحفظ يحتاج إلى مراجعة: "],
    ms: 6000,
  },
  export: {
    failed: ["Export failed", "فشل التصدير"],
    cancelled: ["Export cancelled · nothing was written", "تم إلغاء التصدير · لم يُكتب شيء"],
    review: ["Export needs review: ", "التصدير يحتاج إلى مراجعة: "],
    ms: 6500,
  },
};

// One save or export at a time: a second Ctrl+S while a dialog is open would write another file.
let running = null;

async function runCommand(name, steps) {
  const command = COMMANDS[name];
  if (running) return void page.notify(L("A save or export is still in progress.", "لا يزال الحفظ أو التصدير قيد التنفيذ."));
  running = name;
  try {
    await steps();
  } catch (error) {
    if (isCancel(error)) return void page.status(() => L(...command.cancelled), "idle");
    if (error instanceof NeedsReview) {
      analyseWorkspace(formatSteps());
      page.navigate("diagnostics");
      page.notify(L(...command.review) + error.message, 6500);
      page.status(() => L(...command.review) + error.message, "error");
      return;
    }
    page.notify(`${L(...command.failed)}: ${error.message}`, command.ms);
    page.status(() => `${L(...command.failed)}: ${error.message}`, "error");
  } finally {
    running = null;
  }
}

async function repairBefore(action, requirePair) {
  const repair = await inSteps(repairingWorkspace({ silent: true, requirePair }));
  if (repair?.total) {
    page.status(
      () =>
        L(
          `Automatically repaired ${repair.total} issue(s) · preparing ${action}…`,
          `تم إصلاح ${repair.total} مشكلة تلقائياً · جارٍ التحضير لل${action === "save" ? "حفظ" : "تصدير"}…`,
        ),
      "busy",
    );
  }
}

export async function saveAll() {
  if (!requireWorkspace(L("save", "الحفظ"))) return;
  await runCommand("save", async () => {
    await page.progress(() => L("Checking the lists before saving…", "جارٍ فحص القوائم قبل الحفظ…"), isLongList(), CHECK_STEP);
    await repairBefore("save", false);
    const format = formatSteps();
    await format.save(format);
  });
}

export async function exportDevicePair() {
  if (!requireWorkspace(L("export", "التصدير"), { pair: true })) return;
  await runCommand("export", async () => {
    await page.progress(() => L("Checking the lists before exporting…", "جارٍ فحص القوائم قبل التصدير…"), isLongList(), CHECK_STEP);
    await repairBefore("export", true);
    const format = formatSteps();
    await format.export(format);
  });
}
