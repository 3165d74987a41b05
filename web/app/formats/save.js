// "Save + Backup" and "Export": repair, prepare and validate the lists, then write them through the
// native save dialog. The Velmora XML pair is always written in its receiver-safe form.
import { state } from "../workspace/state.js";
import { L } from "../workspace/helpers.js";
import { parseXml, serialize } from "../workspace/xml.js";
import { clearDirty, markDirty, rebuildModels } from "../workspace/models.js";
import { prepareDevicePair } from "../workspace/favorites.js";
import { autoRepairWorkspace } from "../workspace/repair.js";
import { validateDocuments } from "../workspace/validation.js";
import { runDiagnostics } from "../views/diagnostics_view.js";
import { requireWorkspace, updateFileLabels } from "../views/workspace_view.js";
import { status, toast } from "../views/feedback.js";
import { setView } from "../views/shell.js";
import { convertedFormats } from "./converted.js";
import { isCancel, nativeSaveBytes, nativeSaveText } from "./native_save.js";
import { chlProjectExtension } from "./chl.js";

export { nativeSaveBytes, nativeSaveText } from "./native_save.js";

export function currentProjectExtension() {
  if (state.format === "nsvc-sqlite") return ".nsvc";
  if (state.format === "chl-json-stream") return chlProjectExtension();
  return ".xml";
}

// Validation errors stop the command before anything is written; the user sees them in Diagnostics.
class NeedsReview extends Error {}

function requireValid(options) {
  const validation = validateDocuments(options);
  if (!validation.ok) throw new NeedsReview(validation.errors[0]);
}

const COMMANDS = {
  save: { failed: ["Save failed", "فشل الحفظ"], review: ["Save needs review: ", "الحفظ يحتاج إلى مراجعة: "], ms: 6000 },
  export: { failed: ["Export failed", "فشل التصدير"], review: ["Export needs review: ", "التصدير يحتاج إلى مراجعة: "], ms: 6500 },
};

async function runCommand(name, steps) {
  const command = COMMANDS[name];
  try {
    await steps();
  } catch (error) {
    if (isCancel(error)) return;
    if (error instanceof NeedsReview) {
      runDiagnostics();
      setView("diagnostics");
      toast(L(...command.review) + error.message, 6500);
      return;
    }
    toast(`${L(...command.failed)}: ${error.message}`, command.ms);
    status(L(...command.failed));
  }
}

// The document is written once and read back before it goes to the host; a prepared document comes with
// its text, read back when it was prepared.
async function writeXml(name, doc, backup, checkedText) {
  const text = checkedText ?? serialize(doc);
  if (checkedText === undefined) parseXml(text, `Generated ${name}`);
  return nativeSaveText(name, text, { backup });
}

export async function saveOne(kind, { backup = true, docOverride, checkedText } = {}) {
  if (state.format === "chl-json-stream") {
    const { bytes, name } = convertedFormats["chl-json-stream"].saveFile();
    const reply = await nativeSaveBytes(name, bytes, { backup });
    state.channelFileName = reply.name;
    return reply;
  }
  const channel = kind === "channel";
  const doc = docOverride ?? (channel ? state.channelDoc : state.favDoc);
  if (!doc) throw new Error(`${kind} XML is not loaded.`);
  const name = (channel ? state.channelFileName : state.favFileName) || (channel ? "channel_list.xml" : "fav_list.xml");
  const reply = await writeXml(name, doc, backup, docOverride ? checkedText : undefined);
  if (channel) state.channelFileName = reply.name;
  else state.favFileName = reply.name;
  return reply;
}

function repairBefore(action, requirePair) {
  const repair = autoRepairWorkspace({ silent: true, requirePair });
  if (repair?.total) {
    status(
      L(
        `Automatically repaired ${repair.total} issue(s) · preparing ${action}…`,
        `تم إصلاح ${repair.total} مشكلة تلقائياً · جارٍ التحضير لل${action === "save" ? "حفظ" : "تصدير"}…`,
      ),
    );
  }
}

function savedConverted(statusText, toastText) {
  clearDirty();
  updateFileLabels();
  status(statusText);
  toast(toastText, 5200);
}

async function saveNsvcProject() {
  requireValid();
  status(L("Preparing NSVC database…", "جارٍ تجهيز قاعدة بيانات NSVC…"));
  const reply = await convertedFormats["nsvc-sqlite"].save(state.channelFileName || "channel_list.nsvc");
  const name = reply?.name || state.channelFileName;
  savedConverted(
    L(`NSVC saved · ${name}`, `تم حفظ NSVC · ${name}`),
    L("NSVC channel list saved with embedded favorites", "تم حفظ قائمة قنوات NSVC مع المفضلة المضمنة"),
  );
}

async function saveChlProject() {
  requireValid();
  status(L("Preparing exact CHL/BIN round-trip export…", "جارٍ تجهيز تصدير CHL/BIN المطابق…"));
  const reply = await saveOne("channel");
  savedConverted(
    L(`CHL/BIN saved · ${reply.name}`, `تم حفظ CHL/BIN · ${reply.name}`),
    L("CHL/BIN channel list saved with embedded favorites", "تم حفظ قائمة قنوات CHL/BIN مع المفضلة المضمنة"),
  );
}

async function saveXmlProject() {
  const prepared = state.favDoc ? prepareDevicePair() : null;
  if (prepared && (prepared.membershipChanges || prepared.duplicatesRemoved || prepared.movedFavorites)) {
    markDirty("both", L("Receiver-safe pair prepared before save", "تم تجهيز الزوج الآمن للجهاز قبل الحفظ"));
  }
  rebuildModels();
  requireValid();
  status(L("Opening native Windows save dialog…", "جارٍ فتح نافذة الحفظ…"));
  await saveOne("channel", { docOverride: prepared?.channelDoc, checkedText: prepared?.channelText });
  if (prepared) await saveOne("fav", { docOverride: prepared.favDoc, checkedText: prepared.favText });
  clearDirty();
  state.source.channel = "file";
  if (prepared) state.source.fav = "file";
  updateFileLabels();
  if (prepared) {
    status(
      L(
        `Receiver-safe pair saved · ${prepared.duplicatesRemoved} duplicate services removed · ${prepared.movedFavorites} favorite channels reordered.`,
        `تم حفظ الزوج الآمن للجهاز · أزيلت ${prepared.duplicatesRemoved} خدمة مكررة · أعيد ترتيب ${prepared.movedFavorites} قناة مفضلة.`,
      ),
    );
    toast(L("Receiver-safe Channel and Favorites XML saved", "تم حفظ ملفي XML للقنوات والمفضلة بشكل آمن للجهاز"), 5200);
  } else {
    status(L("Channel XML saved successfully.", "تم حفظ ملف XML للقنوات بنجاح."));
    toast(L("Channel XML saved successfully", "تم حفظ ملف XML للقنوات بنجاح"), 5200);
  }
}

const SAVE_BY_FORMAT = { "nsvc-sqlite": saveNsvcProject, "chl-json-stream": saveChlProject };

export async function saveAll() {
  if (!requireWorkspace(L("save", "الحفظ"))) return;
  await runCommand("save", async () => {
    repairBefore("save", false);
    await (SAVE_BY_FORMAT[state.format] ?? saveXmlProject)();
  });
}

function nsvcExportName() {
  return `${(state.channelFileName || "channel_list.nsvc").replace(/\.nsvc$/i, "")}_V7.nsvc`;
}

async function exportNsvcProject() {
  runDiagnostics();
  requireValid();
  status(L("Preparing NSVC export…", "جارٍ تجهيز تصدير NSVC…"));
  await convertedFormats["nsvc-sqlite"].save(nsvcExportName());
  status(L("NSVC export completed", "اكتمل تصدير NSVC"));
  toast(L("NSVC database exported safely", "تم تصدير قاعدة بيانات NSVC بأمان"), 6200);
}

async function exportChlProject() {
  runDiagnostics();
  requireValid();
  status(L("Preparing CHL/BIN export…", "جارٍ تجهيز تصدير CHL/BIN…"));
  const { bytes, name } = convertedFormats["chl-json-stream"].exportFile();
  await nativeSaveBytes(name, bytes, { backup: true });
  status(L("CHL/BIN export completed with embedded favorites", "اكتمل تصدير CHL/BIN مع المفضلة المضمنة"));
  toast(
    L("CHL/BIN exported with the original text encoding and embedded favorites", "تم تصدير CHL/BIN بترميز النص الأصلي والمفضلة المضمنة"),
    6200,
  );
}

// The receiver loads the pair only under these two names.
async function exportXmlPair() {
  const prepared = prepareDevicePair();
  rebuildModels();
  runDiagnostics();
  requireValid({ requirePair: true });
  status(L("Opening native Windows save dialogs for the receiver-safe pair…", "جارٍ فتح نوافذ الحفظ للزوج الآمن للجهاز…"));
  await writeXml("channel_list.xml", prepared.channelDoc, true, prepared.channelText);
  await writeXml("fav_list.xml", prepared.favDoc, true, prepared.favText);
  status(
    L(
      `Device pair exported · ${prepared.duplicatesRemoved} duplicate service(s) removed · ${prepared.movedFavorites} favorite channel(s) aligned to main order`,
      `تم تصدير زوج الجهاز · أزيلت ${prepared.duplicatesRemoved} خدمة مكررة · حُاذيت ${prepared.movedFavorites} قناة مفضلة مع الترتيب الرئيسي`,
    ),
  );
  toast(L("Receiver-safe XML pair exported", "تم تصدير زوج XML الآمن للجهاز"), 6200);
}

const EXPORT_BY_FORMAT = { "nsvc-sqlite": exportNsvcProject, "chl-json-stream": exportChlProject };

export async function exportDevicePair() {
  if (!requireWorkspace(L("export", "التصدير"), { pair: true })) return;
  await runCommand("export", async () => {
    repairBefore("export", true);
    await (EXPORT_BY_FORMAT[state.format] ?? exportXmlPair)();
  });
}
