// Opening, saving and exporting CHL/BIN lists: written back in their own framing, encoding and mark.
import { L } from "./language.js";
import { sameProject, savePoint } from "../workspace/models.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { CHL_FORMAT, chlExportFile, chlProjectDocs, chlSaveFile } from "../codecs/chl.js";
import { currentProject } from "../workspace/documents.js";
import { page } from "./port.js";
import { nativeSaveBytes } from "./native_save.js";
import { adoptName, inSteps, making, requireValid, savedDone } from "./save_steps.js";
import { openListSnapshotting } from "../workspace/list_snapshot.js";
import { rememberSavedCopy } from "../workspace/saved_copy.js";
import { reviewSave } from "./save_review.js";

// The list of a decoded CHL/BIN file, for the workspace to adopt; nothing in the workspace changes, so a
// failure leaves it as it was.
export function readChlList({ decoded, format, name }) {
  return { ...chlProjectDocs(decoded, format), name: name || "channel_list.bin", format: CHL_FORMAT };
}

// A CHL/BIN file replaces the whole project.
export function openedChlFile(opened) {
  return { replaces: "both", read: () => readChlList(opened) };
}

// `format` is the format table's entry, whose checks the validation runs.
export async function saveChlProject(format) {
  requireValid(format);
  const written = await inSteps(openListSnapshotting());
  await reviewSave(written);
  await making(L("Preparing exact CHL/BIN round-trip export…", "جارٍ تجهيز تصدير CHL/BIN المطابق…"));
  const point = savePoint();
  const { bytes, name } = chlSaveFile(currentProject());
  const reply = await nativeSaveBytes(name, bytes, { backup: true });
  adoptName(point, "channel", reply.name);
  if (sameProject(point)) rememberSavedCopy({ snapshot: written, name: reply.name || name });
  savedDone(
    point,
    L(`CHL/BIN saved · ${reply.name}`, `تم حفظ CHL/BIN · ${reply.name}`),
    L("CHL/BIN channel list saved with embedded favorites", "تم حفظ قائمة قنوات CHL/BIN مع المفضلة المضمنة"),
  );
}

export async function exportChlProject(format) {
  analyseWorkspace(format);
  requireValid(format);
  await reviewSave(await inSteps(openListSnapshotting()));
  await making(L("Preparing CHL/BIN export…", "جارٍ تجهيز تصدير CHL/BIN…"));
  const { bytes, name } = chlExportFile(currentProject());
  await nativeSaveBytes(name, bytes, { backup: true });
  page.status(() => L("CHL/BIN export completed with embedded favorites", "اكتمل تصدير CHL/BIN مع المفضلة المضمنة"));
  page.notify(
    L("CHL/BIN exported with the original text encoding and embedded favorites", "تم تصدير CHL/BIN بترميز النص الأصلي والمفضلة المضمنة"),
    6200,
  );
}
