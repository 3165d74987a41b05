// A new, empty session: unsaved changes are given up only when the user agrees.
import { state } from "../workspace/state.js";
import { resetWorkspace } from "../workspace/models.js";
import { L } from "./language.js";
import { page } from "./port.js";

export async function startNewSession() {
  if (state.dirty) {
    const confirmed = await page.confirm(
      L("Start new session", "بدء جلسة جديدة"),
      L("Close the current files and discard unsaved changes?", "إغلاق الملفات الحالية وتجاهل التغييرات غير المحفوظة؟"),
    );
    if (!confirmed) return;
  }
  resetWorkspace();
}
