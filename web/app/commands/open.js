// Opening list files: the native open dialog, the start-up file, and the one entry point that
// recognises a list by its bytes and name and puts it into the workspace.
import { state } from "../workspace/state.js";
import { L } from "../workspace/helpers.js";
import { parseXml } from "../workspace/xml.js";
import { beginProject, clearDirty, hasUnsavedChanges, rebuildModels, setProjectFormat } from "../workspace/models.js";
import { clearHistory, replaceDocumentInHistory } from "../workspace/history.js";
import { expandDeviceBitmaskFavoritesForEditing, looksLikeV4OrdinalFavorites } from "../workspace/favorites.js";
import { repairAsUndoStep } from "../workspace/repair.js";
import { repairSummary, runDiagnostics } from "../views/diagnostics_view.js";
import { renderSummary, updateFileLabels, updateUndoButtons } from "../views/workspace_view.js";
import { confirmAction } from "../views/dialogs.js";
import { status, toast, validationLine } from "../views/feedback.js";
import { base64ToFile } from "./bytes.js";
import { convertedFormats } from "./converted.js";
import { postJson } from "./host_request.js";

export { base64ToFile, bytesToBase64, fileToBase64 } from "./bytes.js";

const adapters = () => globalThis.ORV_ADAPTERS;

function hasSection(doc, tag) {
  return doc.getElementsByTagName(tag).length > 0;
}

function classifyXml(doc) {
  if (hasSection(doc, "satellite") && hasSection(doc, "dvbs_video_list")) return "channel";
  if (hasSection(doc, "fav_group") && hasSection(doc, "dvbs_video_list")) return "fav";
  return null;
}

// Group numbers stored where masks belong: the user decides whether to keep them as numbers.
async function favoritesEditingForm(doc) {
  if (looksLikeV4OrdinalFavorites(doc)) {
    const repair = await confirmAction(
      L("Repair V4 favorite values", "إصلاح قيم مفضلة V4"),
      L(
        "This file appears to use group numbers instead of receiver bit masks. Repair it when saving or exporting?",
        "يبدو أن هذا الملف يستخدم أرقام المجموعات بدلاً من أقنعة بت الجهاز. هل تريد إصلاحه عند الحفظ أو التصدير؟",
      ),
      { okLabel: L("Repair V4 file", "إصلاح ملف V4"), cancelLabel: L("Open as bitmask", "فتح كقناع بت"), primary: true },
    );
    if (repair) return { doc, mode: "legacy-v4-ordinal" };
  }
  expandDeviceBitmaskFavoritesForEditing(doc);
  return { doc, mode: "receiver-bitmask" };
}

// What opening a file would replace ("channel", "fav" or "both") and the step that puts it into the
// workspace. Nothing in the workspace changes until that step runs.
function openedMainList(doc, name) {
  return {
    replaces: state.embeddedFavorites ? "both" : "channel",
    apply() {
      // Embedded favourites belong to the project they came with.
      if (state.embeddedFavorites) {
        state.favDoc = null;
        state.favFileName = "";
        state.source.fav = null;
      }
      state.channelDoc = doc;
      state.channelFileName = name;
      state.source.channel = "file";
      setProjectFormat("velmora-xml", "Velmora XML", null);
    },
  };
}

function openedFavorites(doc, name) {
  if (state.embeddedFavorites) {
    const holder = state.format === "nsvc-sqlite" ? "NSVC" : "CHL/BIN";
    throw new Error(`This ${holder} file already contains embedded favorites. A separate favorites XML is not used.`);
  }
  return {
    replaces: "fav",
    async apply() {
      const favorites = await favoritesEditingForm(doc);
      state.favDoc = favorites.doc;
      state.favImportMode = favorites.mode;
      state.favFileName = name;
      state.source.fav = "file";
      state.favoriteOrderEdited = false;
    },
  };
}

function openedVelmoraXml(text, name) {
  const doc = parseXml(text, name);
  const kind = classifyXml(doc);
  if (kind === "channel") return openedMainList(doc, name);
  if (kind === "fav") return openedFavorites(doc, name);
  throw new Error("This XML file is not a supported Velmora channel or favorites list.");
}

const UNSUPPORTED = "Unsupported file. Select Velmora XML, CHL, BIN, or NSVC; the application detects the format automatically.";

// A .bin or .chl name over bytes that hold no record at all is no CHL/BIN variant, just not a list.
function holdsAnyRecord(text) {
  try {
    return adapters().parseJsonStream(text).length > 0;
  } catch {
    return false;
  }
}

function openedTextFile(file, bytes) {
  let decoded;
  try {
    decoded = adapters().inspectChannelListBytes(bytes);
  } catch {
    throw new Error("The selected channel-list encoding could not be read.");
  }
  const format = adapters().detectFormat(decoded.text, file.name);
  switch (format.id) {
    case "velmora-xml":
      return openedVelmoraXml(decoded.text, file.name);
    case "chl-json-stream":
      if (format.problem) throw new Error(format.problem);
      return {
        replaces: "both",
        apply: () => convertedFormats["chl-json-stream"].open({ file, name: file.name, bytes, text: decoded.text, decoded, format }),
      };
    case "unknown-binary":
      if (!holdsAnyRecord(decoded.text)) throw new Error(UNSUPPORTED);
      throw new Error("This CHL/BIN variant is not readable yet. Please send this exact file for adapter verification.");
    default:
      throw new Error(UNSUPPORTED);
  }
}

function openedDatabase(file, bytes, kind) {
  return {
    replaces: "both",
    async apply() {
      if (kind === "fav") {
        toast(
          L(
            "This database contains channels and embedded favorites; it will open as one project.",
            "تحتوي قاعدة البيانات هذه على القنوات والمفضلة المضمنة؛ وستُفتح كمشروع واحد.",
          ),
          4200,
        );
      }
      await convertedFormats["nsvc-sqlite"].open({ file, name: file.name || "channel_list.nsvc", bytes });
    },
  };
}

const LOADED_PAIR_LINES = {
  "nsvc-sqlite": ["NSVC loaded · embedded favorites ready", "تم تحميل NSVC · المفضلة المضمنة جاهزة"],
  "chl-json-stream": ["CHL/BIN loaded · embedded favorites ready", "تم تحميل CHL/BIN · المفضلة المضمنة جاهزة"],
};
const XML_PAIR_LINE = ["XML pair loaded · diagnostics not run", "تم تحميل زوج XML · لم يتم تشغيل التشخيص"];

// The repair on opening is one undo step; answers what it changed, for the status line, or "".
function repairOpened() {
  const report = repairAsUndoStep(L("Automatic repair on open", "إصلاح تلقائي عند الفتح"), { silent: true });
  if (!report.total) return "";
  runDiagnostics();
  return L(" · automatic repair: ", " · إصلاح تلقائي: ") + repairSummary(report) + L(" (Ctrl+Z undoes it)", " (Ctrl+Z للتراجع)");
}

function announceOpened(name) {
  if (!state.channelDoc) {
    renderSummary();
    status(L(`${name} loaded · now open the matching channel list`, `تم تحميل ${name} · افتح الآن قائمة القنوات المطابقة`));
    toast(L(`${name} opened · select the matching channel list`, `تم فتح ${name} · اختر قائمة القنوات المطابقة`));
    return;
  }
  rebuildModels({ keepSelection: false });
  const repaired = repairOpened();
  if (state.favDoc) {
    validationLine(L(...(LOADED_PAIR_LINES[state.format] ?? XML_PAIR_LINE)));
    status(L(`${name} loaded · ${state.formatLabel}`, `تم تحميل ${name} · ${state.formatLabel}`) + repaired);
    toast(L(`${state.formatLabel} loaded and ready`, `تم تحميل ${state.formatLabel} وهو جاهز`) + repaired, repaired ? 6500 : 2600);
  } else {
    validationLine(L("Channel XML ready · Favorites optional", "ملف XML للقنوات جاهز · المفضلة اختيارية"));
    status(
      L(
        `${name} loaded · edit channels now, or open/create Favorites later`,
        `تم تحميل ${name} · عدّل القنوات الآن، أو افتح المفضلة أو أنشئها لاحقاً`,
      ) + repaired,
    );
    toast(L("Channel XML opened. Favorites are optional.", "تم فتح ملف XML للقنوات. المفضلة اختيارية.") + repaired, repaired ? 6500 : 2600);
  }
}

// Unsaved changes in what the file replaces are discarded only with the user's consent.
function mayReplace(replaces) {
  if (!hasUnsavedChanges(replaces)) return true;
  return confirmAction(
    L("Open another file", "فتح ملف آخر"),
    L(
      "The list this file replaces has unsaved changes. Discard them and open the file?",
      "القائمة التي سيحل هذا الملف محلها تحتوي على تغييرات غير محفوظة. هل تريد تجاهلها وفتح الملف؟",
    ),
    { okLabel: L("Discard and open", "تجاهل وفتح") },
  );
}

// Only what belonged to the replaced file is forgotten: the other list keeps its changes and undo steps.
function forgetReplaced(replaces) {
  state.diagnostics = null;
  beginProject();
  // Undo steps keep only what they did to the list that stays; without one, nothing is left to undo.
  if (replaces === "both" || (replaces === "channel" && !state.favDoc)) {
    clearHistory();
  } else {
    replaceDocumentInHistory(replaces, replaces === "channel" ? state.channelDoc : state.favDoc);
  }
  clearDirty(replaces);
}

// Opens a named byte container into the workspace; answers false when the user kept the present
// lists instead. The kind only decides the notice for a database chosen as favourites: every file is
// recognised by its own bytes and name.
export async function loadUserFile(file, kind = "auto") {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.length === 0) throw new Error("The file is empty.");
  const opened = adapters().hasSqliteSignature(bytes) ? openedDatabase(file, bytes, kind) : openedTextFile(file, bytes);
  if (!(await mayReplace(opened.replaces))) return false;
  await opened.apply();
  forgetReplaced(opened.replaces);
  updateUndoButtons();
  updateFileLabels();
  announceOpened(file.name || state.channelFileName);
  return true;
}

// The native open dialog for "Open File" (any kind) or "Open Favorites" (kind "fav").
export async function pickXml(kind) {
  const favorites = kind === "fav";
  status(L("Opening file selector…", "جارٍ فتح نافذة اختيار الملفات…"), "busy");
  try {
    const reply = await postJson("/api/open-file", { kind: favorites ? "favorite" : "channel" });
    if (reply.cancelled) return void status(L("File selection cancelled", "تم إلغاء اختيار الملف"), "idle");
    if (!reply.ok) throw new Error(reply.error || "The selected file could not be opened.");
    const opened = await loadUserFile(base64ToFile(reply.content_base64, reply.name), favorites ? "fav" : "auto");
    if (!opened) status(L(`Open cancelled · ${reply.name} was not opened`, `تم إلغاء الفتح · لم يُفتح ${reply.name}`), "idle");
  } catch (error) {
    toast(L("Open failed: ", "فشل الفتح: ") + error.message, 6500);
    status(L("Open failed: ", "فشل الفتح: ") + error.message, "error");
  }
}
