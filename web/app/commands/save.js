// "Save + Backup" and "Export": repair, prepare and validate the lists, then write them through the
// native save dialog. The Velmora XML pair is always written in its receiver-safe form.
import { state } from "../workspace/state.js";
import { L } from "../workspace/helpers.js";
import { parseXml, serialize } from "../workspace/xml.js";
import { clearDirty, markDirty, rebuildModels, sameProject, savePoint, unchangedSince } from "../workspace/models.js";
import { prepareDevicePair } from "../workspace/favorites.js";
import { recordSaveOmissions } from "../workspace/receiver_pair.js";
import { autoRepairWorkspace } from "../workspace/repair.js";
import { validateDocuments } from "../workspace/validation.js";
import { runDiagnostics } from "../views/diagnostics_view.js";
import { requireWorkspace, updateFileLabels } from "../views/workspace_view.js";
import { status, toast } from "../views/feedback.js";
import { setView } from "../views/shell.js";
import { convertedFormats } from "./converted.js";
import { isCancel, nativeSaveBytes, nativeSaveText } from "./native_save.js";

export { nativeSaveBytes, nativeSaveText } from "./native_save.js";

// Validation errors stop the command before anything is written; the user sees them in Diagnostics.
class NeedsReview extends Error {}

function requireValid(options) {
  const validation = validateDocuments(options);
  if (!validation.ok) throw new NeedsReview(validation.errors[0]);
}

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
  if (running) return void toast(L("A save or export is still in progress.", "لا يزال الحفظ أو التصدير قيد التنفيذ."));
  running = name;
  try {
    await steps();
  } catch (error) {
    if (isCancel(error)) return void status(L(...command.cancelled), "idle");
    if (error instanceof NeedsReview) {
      runDiagnostics();
      setView("diagnostics");
      toast(L(...command.review) + error.message, 6500);
      status(L(...command.review) + error.message, "error");
      return;
    }
    toast(`${L(...command.failed)}: ${error.message}`, command.ms);
    status(`${L(...command.failed)}: ${error.message}`, "error");
  } finally {
    running = null;
  }
}

// The page stays usable while a native dialog is open: a name is taken over only for the project that
// was written, and the change flags are cleared only when nothing changed in the meantime.
function adoptName(point, kind, name) {
  if (!name || !sameProject(point)) return;
  if (kind === "channel") state.channelFileName = name;
  else state.favFileName = name;
}

function savedDone(point, statusText, toastText, kind = "both") {
  if (unchangedSince(point)) {
    clearDirty(kind);
    status(statusText);
  } else {
    status(statusText + L(" · changes made meanwhile are not saved", " · التغييرات التي أجريت أثناء ذلك غير محفوظة"));
  }
  updateFileLabels();
  toast(toastText, 5200);
}

// Duplicate services are written once: the user learns how many records the file leaves out, and why.
function leftOutLine(prepared) {
  const count = prepared.leftOut.length;
  if (!count) return "";
  return L(
    ` · ${count} duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)`,
    ` · أُسقط ${count} سجل خدمة مكرر من الملف: يحتفظ الجهاز بسجل واحد لكل خدمة (مذكورة في التشخيص)`,
  );
}

// The document is written once and read back before it goes to the host; a prepared document comes with
// its text, read back when it was prepared.
async function writeXml(name, doc, backup, checkedText) {
  const text = checkedText ?? serialize(doc);
  if (checkedText === undefined) parseXml(text, `Generated ${name}`);
  return nativeSaveText(name, text, { backup });
}

export async function saveOne(kind, { backup = true, docOverride, checkedText } = {}) {
  const point = savePoint();
  if (state.format === "chl-json-stream") {
    const { bytes, name } = convertedFormats["chl-json-stream"].saveFile();
    const reply = await nativeSaveBytes(name, bytes, { backup });
    adoptName(point, "channel", reply.name);
    return reply;
  }
  const channel = kind === "channel";
  const doc = docOverride ?? (channel ? state.channelDoc : state.favDoc);
  if (!doc) throw new Error(`${kind} XML is not loaded.`);
  const name = (channel ? state.channelFileName : state.favFileName) || (channel ? "channel_list.xml" : "fav_list.xml");
  const reply = await writeXml(name, doc, backup, docOverride ? checkedText : undefined);
  adoptName(point, kind, reply.name);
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

async function saveNsvcProject() {
  requireValid();
  status(L("Preparing NSVC database…", "جارٍ تجهيز قاعدة بيانات NSVC…"), "busy");
  const point = savePoint();
  const reply = await convertedFormats["nsvc-sqlite"].save(state.channelFileName || "channel_list.nsvc");
  adoptName(point, "channel", reply.name);
  const name = reply.name || state.channelFileName;
  savedDone(
    point,
    L(`NSVC saved · ${name}`, `تم حفظ NSVC · ${name}`),
    L("NSVC channel list saved with embedded favorites", "تم حفظ قائمة قنوات NSVC مع المفضلة المضمنة"),
  );
}

async function saveChlProject() {
  requireValid();
  status(L("Preparing exact CHL/BIN round-trip export…", "جارٍ تجهيز تصدير CHL/BIN المطابق…"), "busy");
  const point = savePoint();
  const reply = await saveOne("channel");
  savedDone(
    point,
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
  status(L("Opening save dialog…", "جارٍ فتح نافذة الحفظ…"), "busy");
  const point = savePoint();
  const channelReply = await saveOne("channel", { docOverride: prepared?.channelDoc, checkedText: prepared?.channelText });
  if (!prepared) {
    savedDone(
      point,
      L("Channel XML saved successfully.", "تم حفظ ملف XML للقنوات بنجاح."),
      L("Channel XML saved successfully", "تم حفظ ملف XML للقنوات بنجاح"),
    );
    return;
  }
  await saveOne("fav", { docOverride: prepared.favDoc, checkedText: prepared.favText });
  if (sameProject(point)) {
    state.source.channel = "file";
    state.source.fav = "file";
    recordSaveOmissions(channelReply.name || state.channelFileName, prepared.leftOut);
  }
  savedDone(
    point,
    L(
      `Receiver-safe pair saved · ${prepared.movedFavorites} favorite channels reordered`,
      `تم حفظ الزوج الآمن للجهاز · أعيد ترتيب ${prepared.movedFavorites} قناة مفضلة`,
    ) + leftOutLine(prepared),
    L("Receiver-safe Channel and Favorites XML saved", "تم حفظ ملفي XML للقنوات والمفضلة بشكل آمن للجهاز") + leftOutLine(prepared),
  );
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
  status(L("Preparing NSVC export…", "جارٍ تجهيز تصدير NSVC…"), "busy");
  await convertedFormats["nsvc-sqlite"].save(nsvcExportName());
  status(L("NSVC export completed", "اكتمل تصدير NSVC"));
  toast(L("NSVC database exported safely", "تم تصدير قاعدة بيانات NSVC بأمان"), 6200);
}

async function exportChlProject() {
  runDiagnostics();
  requireValid();
  status(L("Preparing CHL/BIN export…", "جارٍ تجهيز تصدير CHL/BIN…"), "busy");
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
  status(L("Opening save dialogs for the receiver-safe pair…", "جارٍ فتح نوافذ الحفظ للزوج الآمن للجهاز…"), "busy");
  const point = savePoint();
  const channelReply = await writeXml("channel_list.xml", prepared.channelDoc, true, prepared.channelText);
  await writeXml("fav_list.xml", prepared.favDoc, true, prepared.favText);
  if (sameProject(point)) {
    recordSaveOmissions(channelReply.name || "channel_list.xml", prepared.leftOut);
  }
  status(
    L(
      `Device pair exported · ${prepared.movedFavorites} favorite channel(s) aligned to main order`,
      `تم تصدير زوج الجهاز · حُاذيت ${prepared.movedFavorites} قناة مفضلة مع الترتيب الرئيسي`,
    ) + leftOutLine(prepared),
  );
  toast(L("Receiver-safe XML pair exported", "تم تصدير زوج XML الآمن للجهاز") + leftOutLine(prepared), 6200);
}

const EXPORT_BY_FORMAT = { "nsvc-sqlite": exportNsvcProject, "chl-json-stream": exportChlProject };

export async function exportDevicePair() {
  if (!requireWorkspace(L("export", "التصدير"), { pair: true })) return;
  await runCommand("export", async () => {
    repairBefore("export", true);
    await (EXPORT_BY_FORMAT[state.format] ?? exportXmlPair)();
  });
}
