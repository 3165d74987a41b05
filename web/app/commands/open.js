// Opening list files: the native open dialog and the one entry point that recognises a list by its bytes
// and name, reads it through its format's steps and has the workspace adopt it.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { hasUnsavedChanges } from "../workspace/models.js";
import { adoptOpenedList } from "../workspace/documents.js";
import { projectFormat } from "../workspace/formats.js";
import { repairAsUndoStep } from "../workspace/repair.js";
import { rememberSavedCopy } from "../workspace/saved_copy.js";
import { openListSnapshotting } from "../workspace/list_snapshot.js";
import { NSVC_FORMAT } from "../codecs/nsvc.js";
import { base64ToFile } from "../codecs/bytes.js";
import { repairSummary } from "./messages.js";
import { page } from "./port.js";
import { openFileDialog } from "./host_api.js";
import { fileNotOpened, openingFileSelector } from "./platform_texts.js";
import { formatSteps } from "./format_table.js";
import { adapters } from "../workspace/page_scripts.js";

const UNSUPPORTED = "Unsupported file. Select Velmora XML, CHL, BIN, or NSVC; the application detects the format automatically.";

// A .bin or .chl name over bytes that hold no record at all is no CHL/BIN variant, just not a list.
function holdsAnyRecord(text) {
  try {
    return adapters().parseJsonStream(text).length > 0;
  } catch {
    return false;
  }
}

// What opening the file replaces and how its list is read, by the format its bytes and name show.
function openedFile(file, bytes, kind) {
  const name = file.name || "";
  if (adapters().hasSqliteSignature(bytes)) return formatSteps(NSVC_FORMAT).open({ file, name, bytes, kind });
  let decoded;
  try {
    decoded = adapters().inspectChannelListBytes(bytes);
  } catch {
    throw new Error("The selected channel-list encoding could not be read.");
  }
  const format = adapters().detectFormat(decoded.text, name);
  if (format.problem) throw new Error(format.problem);
  switch (format.id) {
    case "chl-json-stream":
    case "velmora-xml":
      return formatSteps(format.id).open({ file, name, bytes, decoded, format, kind });
    case "unknown-binary":
      if (!holdsAnyRecord(decoded.text)) throw new Error(UNSUPPORTED);
      throw new Error("This CHL/BIN variant is not readable yet. Please send this exact file for adapter verification.");
    default:
      throw new Error(UNSUPPORTED);
  }
}

// The repair on opening is one undo step; answers what it changed, for the status line, or "". The
// Diagnostics view analyses the repaired lists when it is next shown.
// What the repair on opening did, as a tail for the messages: a function, so it follows the language.
function repairOpened() {
  const report = repairAsUndoStep(() => L("Automatic repair on open", "إصلاح تلقائي عند الفتح"), { silent: true });
  if (!report.total) return () => "";
  return () => L(" · automatic repair: ", " · إصلاح تلقائي: ") + repairSummary(report) + L(" (Ctrl+Z undoes it)", " (Ctrl+Z للتراجع)");
}

// A new main list is remembered as its file holds it, before the repair, for reviewing saves: a Velmora
// XML main list with the favourites its own masks give, a project with embedded favourites with those.
function announceOpened(name, newMainList) {
  if (!state.channelDoc) {
    page.status(() => L(`${name} loaded · now open the matching channel list`, `تم تحميل ${name} · افتح الآن قائمة القنوات المطابقة`));
    page.notify(L(`${name} opened · select the matching channel list`, `تم فتح ${name} · اختر قائمة القنوات المطابقة`));
    return;
  }
  if (newMainList) rememberSavedCopy({ snapshot: openListSnapshotting({ fromMasks: !state.embeddedFavorites }), name });
  const repaired = repairOpened();
  const ms = repaired() ? 6500 : 2600;
  if (state.favDoc) {
    const { label, loadedLine } = projectFormat();
    page.validation(() => L(...loadedLine));
    page.status(() => L(`${name} loaded · ${label}`, `تم تحميل ${name} · ${label}`) + repaired());
    page.notify(L(`${label} loaded and ready`, `تم تحميل ${label} وهو جاهز`) + repaired(), ms);
  } else {
    page.validation(() => L("Channel XML ready · Favorites optional", "ملف XML للقنوات جاهز · المفضلة اختيارية"));
    page.status(
      () =>
        L(
          `${name} loaded · edit channels now, or open/create Favorites later`,
          `تم تحميل ${name} · عدّل القنوات الآن، أو افتح المفضلة أو أنشئها لاحقاً`,
        ) + repaired(),
    );
    page.notify(L("Channel XML opened. Favorites are optional.", "تم فتح ملف XML للقنوات. المفضلة اختيارية.") + repaired(), ms);
  }
}

// Unsaved changes in what the file replaces are discarded only with the user's consent.
function mayReplace(replaces) {
  if (!hasUnsavedChanges(replaces)) return true;
  return page.confirm(
    L("Open another file", "فتح ملف آخر"),
    L(
      "The list this file replaces has unsaved changes. Discard them and open the file?",
      "القائمة التي سيحل هذا الملف محلها تحتوي على تغييرات غير محفوظة. هل تريد تجاهلها وفتح الملف؟",
    ),
    { okLabel: L("Discard and open", "تجاهل وفتح") },
  );
}

// Files this large take a noticeable while to read into lists.
const LONG_FILE_BYTES = 1 << 20;

// Opens a named byte container into the workspace; answers false when the user kept the present
// lists instead. The kind only decides the notice for a database chosen as favourites: every file is
// recognised by its own bytes and name.
export async function loadUserFile(file, kind = "auto") {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.length === 0) throw new Error("The file is empty.");
  const name = file.name || "";
  await page.progress(() => L(`Reading ${name}…`, `جارٍ قراءة ${name}…`), bytes.length > LONG_FILE_BYTES);
  const opened = openedFile(file, bytes, kind);
  if (!(await mayReplace(opened.replaces))) return false;
  adoptOpenedList(await opened.read());
  announceOpened(file.name || state.channelFileName, opened.replaces !== "fav");
  return true;
}

// The native open dialog for "Open File" (any kind) or "Open Favorites" (kind "fav").
export async function pickXml(kind) {
  const favorites = kind === "fav";
  page.status(openingFileSelector, "busy");
  try {
    const reply = await openFileDialog(favorites ? "favorite" : "channel");
    if (reply.cancelled) return void page.status(() => L("File selection cancelled", "تم إلغاء اختيار الملف"), "idle");
    if (!reply.ok) throw new Error(reply.error || fileNotOpened());
    const opened = await loadUserFile(base64ToFile(reply.content_base64, reply.name), favorites ? "fav" : "auto");
    if (!opened) page.status(() => L(`Open cancelled · ${reply.name} was not opened`, `تم إلغاء الفتح · لم يُفتح ${reply.name}`), "idle");
  } catch (error) {
    page.notify(L("Open failed: ", "فشل الفتح: ") + error.message, 6500);
    page.status(() => L("Open failed: ", "فشل الفتح: ") + error.message, "error");
  }
}
