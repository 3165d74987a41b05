// The Export ZIP button: every picon of the matching list under its unique export name, stored in one
// archive written entry by entry to the picker's file, or gathered and saved through the host's dialog
// where the engine has no picker. And one edited picon saved on its own.
import { state } from "../workspace/state.js";
import { uniquePiconExportNames } from "../workspace/picon_export_names.js";
import { ZipError } from "../codecs/zip_error.js";
import { ZIP_SIZE_LIMIT, ZipWriter, zipArchiveSize } from "../codecs/zip_writer.js";
import { L, plural } from "./language.js";
import { page } from "./port.js";
import { isCancel, nativeSaveBytes } from "./native_save.js";
import { pickSaveFile } from "./save_picker.js";
import { piconErrorText } from "./picon_messages.js";

const ENTRY_LIMIT = 65535;
const STATUS_STEP = 50;
const ZIP_TYPE = { description: "Picon ZIP archive", mime: "application/zip", ext: ".zip" };
const PNG_TYPE = { description: "PNG picon", mime: "image/png", ext: ".png" };

const pad = (n) => String(n).padStart(2, "0");

// 20250131-094500 for 31 January 2025, 09:45:00 local time.
function fileStamp(when = new Date()) {
  return `${when.getFullYear()}${pad(when.getMonth() + 1)}${pad(when.getDate())}-${pad(when.getHours())}${pad(when.getMinutes())}${pad(when.getSeconds())}`;
}

async function imageBytes(picon) {
  if (picon.editedBlob) return new Uint8Array(await picon.editedBlob.arrayBuffer());
  return picon.getBytes();
}

// The picker's file, null for the host's dialog, or undefined when the user cancelled.
async function chosenFile(suggested) {
  try {
    return await pickSaveFile(suggested, ZIP_TYPE);
  } catch (error) {
    if (isCancel(error)) return undefined;
    console.warn("The save-file picker failed; the picon ZIP is gathered in memory instead.", error);
    return null;
  }
}

async function writeArchive(entries, write) {
  const zip = new ZipWriter(write);
  for (let i = 0; i < entries.length; i++) {
    if (i % STATUS_STEP === 0) page.status(() => L(`Exporting picons ${i} / ${entries.length}`, `جارٍ تصدير الشعارات ${i} / ${entries.length}`), "busy");
    const { picon, name } = entries[i];
    await zip.add(name, await imageBytes(picon), new Date(picon.lastModified ?? Date.now()));
  }
  await zip.finish();
}

export async function exportPiconZip() {
  const matches = state.piconMatches;
  if (!matches.length) return void page.notify(L("Open picons first", "افتح الشعارات أولاً"));
  if (matches.length > ENTRY_LIMIT) return void page.notify(L("ZIP export supports up to 65,535 picons", "يدعم تصدير ZIP حتى 65,535 شعاراً"), 6000);
  const encoder = new TextEncoder();
  const entries = uniquePiconExportNames(matches).map(({ picon, name }) => ({ picon, name: encoder.encode(name) }));
  if (zipArchiveSize(entries.map(({ picon, name }) => ({ nameLength: name.length, size: picon.size }))) > ZIP_SIZE_LIMIT) {
    return void page.notify(piconErrorText(new ZipError("archive-too-large")), 7000);
  }
  const suggested = `VELMORA_PICONS_${fileStamp()}.zip`;
  const file = await chosenFile(suggested);
  if (file === undefined) return;
  let savedAs = file?.name ?? suggested;
  try {
    if (file) {
      await writeArchive(entries, (chunk) => file.writable.write(chunk));
      await file.writable.close();
    } else {
      const chunks = [];
      await writeArchive(entries, (chunk) => void chunks.push(chunk));
      const archive = new Uint8Array(await new Blob(chunks).arrayBuffer());
      savedAs = (await nativeSaveBytes(suggested, archive)).name || suggested;
    }
  } catch (error) {
    await file?.writable.abort().catch(() => {});
    if (isCancel(error)) return void page.status(() => L("Export cancelled · nothing was written", "تم إلغاء التصدير · لم يُكتب شيء"), "idle");
    page.status(() => L("Picon export failed", "فشل تصدير الشعارات"), "error");
    return void page.notify(L("Picon export failed: ", "فشل تصدير الشعارات: ") + piconErrorText(error), 7000);
  }
  page.status(() => L(`${entries.length.toLocaleString()} ${plural(entries.length, "picon", "picons")} exported to ${savedAs}`, `تم تصدير ${entries.length.toLocaleString()} شعار إلى ${savedAs}`));
  page.notify(L("Picon ZIP exported successfully", "تم تصدير ملف ZIP للشعارات بنجاح"));
}

// To the picker's file, or through `fallback(name, png)` where the engine has no picker.
export async function savePiconPng(name, png, fallback) {
  try {
    const file = await pickSaveFile(name, PNG_TYPE);
    if (file) {
      await file.writable.write(png);
      await file.writable.close();
    } else {
      fallback(name, png);
    }
    page.notify(L(`Saved ${name}`, `تم حفظ ${name}`));
  } catch (error) {
    if (!isCancel(error)) page.notify(L("Picon save failed: ", "فشل حفظ الشعار: ") + error.message, 6000);
  }
}
