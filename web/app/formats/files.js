// Opening list files: the native open dialog, the start-up file, and the one entry point that
// recognises a list by its bytes and name and puts it into the workspace.
import { state } from "../workspace/state.js";
import { L } from "../workspace/helpers.js";
import { parseXml } from "../workspace/xml.js";
import { clearDirty, rebuildModels, setProjectFormat } from "../workspace/models.js";
import { expandDeviceBitmaskFavoritesForEditing, looksLikeV4OrdinalFavorites } from "../workspace/favorites.js";
import { autoRepairWorkspace } from "../workspace/repair.js";
import { runDiagnostics } from "../views/diagnostics_view.js";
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

// Nothing in the workspace changes until the document is parsed, classified and accepted.
async function openVelmoraXml(text, name) {
  const doc = parseXml(text, name);
  const kind = classifyXml(doc);
  if (kind === "channel") {
    state.channelDoc = doc;
    state.channelFileName = name;
    state.source.channel = "file";
    setProjectFormat("velmora-xml", "Velmora XML", null);
    return;
  }
  if (kind !== "fav") throw new Error("This XML file is not a supported Velmora channel or favorites list.");
  if (state.embeddedFavorites) {
    const holder = state.format === "nsvc-sqlite" ? "NSVC" : "CHL/BIN";
    throw new Error(`This ${holder} file already contains embedded favorites. A separate favorites XML is not used.`);
  }
  const favorites = await favoritesEditingForm(doc);
  state.favDoc = favorites.doc;
  state.favImportMode = favorites.mode;
  state.favFileName = name;
  state.source.fav = "file";
  state.favoriteOrderEdited = false;
}

async function openTextFile(file, bytes) {
  let decoded;
  try {
    decoded = adapters().inspectChannelListBytes(bytes);
  } catch {
    throw new Error("The selected channel-list encoding could not be read.");
  }
  const format = adapters().detectFormat(decoded.text, file.name);
  switch (format.id) {
    case "velmora-xml":
      return openVelmoraXml(decoded.text, file.name);
    case "chl-json-stream":
      return convertedFormats["chl-json-stream"].open({ file, name: file.name, bytes, text: decoded.text, decoded, format });
    case "unknown-binary":
      throw new Error("This CHL/BIN variant is not readable yet. Please send this exact file for adapter verification.");
    default:
      throw new Error("Unsupported file. Select Velmora XML, CHL, BIN, or NSVC; the application detects the format automatically.");
  }
}

const LOADED_PAIR_LINES = {
  "nsvc-sqlite": ["NSVC loaded · embedded favorites ready", "تم تحميل NSVC · المفضلة المضمنة جاهزة"],
  "chl-json-stream": ["CHL/BIN loaded · embedded favorites ready", "تم تحميل CHL/BIN · المفضلة المضمنة جاهزة"],
};
const XML_PAIR_LINE = ["XML pair loaded · diagnostics not run", "تم تحميل زوج XML · لم يتم تشغيل التشخيص"];

function announceOpened(name) {
  if (!state.channelDoc) {
    renderSummary();
    status(L(`${name} loaded · now open the matching channel list`, `تم تحميل ${name} · افتح الآن قائمة القنوات المطابقة`));
    toast(L(`${name} opened · select the matching channel list`, `تم فتح ${name} · اختر قائمة القنوات المطابقة`));
    return;
  }
  rebuildModels({ keepSelection: false });
  const repair = autoRepairWorkspace({ silent: true });
  if (repair?.total) runDiagnostics();
  if (state.favDoc) {
    validationLine(L(...(LOADED_PAIR_LINES[state.format] ?? XML_PAIR_LINE)));
    status(L(`${name} loaded · ${state.formatLabel}`, `تم تحميل ${name} · ${state.formatLabel}`));
    toast(L(`${state.formatLabel} loaded and ready`, `تم تحميل ${state.formatLabel} وهو جاهز`));
  } else {
    validationLine(L("Channel XML ready · Favorites optional", "ملف XML للقنوات جاهز · المفضلة اختيارية"));
    status(
      L(
        `${name} loaded · edit channels now, or open/create Favorites later`,
        `تم تحميل ${name} · عدّل القنوات الآن، أو افتح المفضلة أو أنشئها لاحقاً`,
      ),
    );
    toast(L("Channel XML opened. Favorites are optional.", "تم فتح ملف XML للقنوات. المفضلة اختيارية."));
  }
}

// Opens a named byte container into the workspace. The kind only decides the notice for a database
// chosen as favourites: every file is recognised by its own bytes and name.
export async function loadUserFile(file, kind = "auto") {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (adapters().hasSqliteSignature(bytes)) {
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
  } else {
    await openTextFile(file, bytes);
  }
  state.history = [];
  state.future = [];
  state.diagnostics = null;
  clearDirty();
  updateUndoButtons();
  updateFileLabels();
  announceOpened(file.name || state.channelFileName);
}

// The native open dialog for "Open File" (any kind) or "Open Favorites" (kind "fav").
export async function pickXml(kind) {
  const favorites = kind === "fav";
  status(L("Opening Windows file selector…", "جارٍ فتح نافذة اختيار الملفات…"));
  try {
    const reply = await postJson("/api/open-file", { kind: favorites ? "favorite" : "channel" });
    if (reply.cancelled) return void status(L("File selection cancelled", "تم إلغاء اختيار الملف"));
    if (!reply.ok) throw new Error(reply.error || "Windows could not open the selected file.");
    await loadUserFile(base64ToFile(reply.content_base64, reply.name), favorites ? "fav" : "auto");
  } catch (error) {
    toast(L("Open failed: ", "فشل الفتح: ") + error.message, 6500);
    status(L("Open failed", "فشل الفتح"));
  }
}
