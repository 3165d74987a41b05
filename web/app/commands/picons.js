// Loading picons from picked files, a folder or a ZIP archive and matching them to the open lists'
// channels; nothing is read or inflated until a thumbnail, the editor or the export asks for it.
import { L, plural } from "./language.js";
import { page } from "./port.js";
import { piconErrorText } from "./picon_messages.js";
import { isPiconImageName, piconExtension, piconMime } from "../workspace/picon_names.js";
import { clearPiconLibrary, finishPiconLibrary, indexPiconChannels, matchNextPicon, startPiconLibrary } from "../workspace/picon_library.js";
import { parsePiconZipEntries, readPiconZipEntry } from "../codecs/zip_reader.js";
import { ZipError } from "../codecs/zip_error.js";
import { randomId } from "../workspace/helpers.js";

// The page redraws the status line between steps of this many picons.
const STEP = 250;

const grouped = (n) => n.toLocaleString();
const picons = (n) => `${grouped(n)} ${plural(n, "picon", "picons")}`;
const recordId = (prefix, position) => `${prefix}-${position}-${randomId()}`;

function fileRecord(file, position) {
  return {
    id: recordId("pc", position),
    file,
    name: file.name,
    relativePath: file.webkitRelativePath || file.name,
    size: file.size,
    ext: piconExtension(file.name),
    lastModified: file.lastModified,
    getBytes: async () => new Uint8Array(await file.arrayBuffer()),
  };
}

function entryRecord(archive, entry, position, loadedAt) {
  return {
    id: recordId("zip-pc", position),
    file: null,
    name: entry.name,
    relativePath: entry.path,
    size: entry.size,
    ext: piconExtension(entry.name),
    lastModified: loadedAt,
    getBytes: () => readPiconZipEntry(archive, entry),
  };
}

// The image with its type: the edited PNG, the picked file, or the ZIP entry read now.
export async function piconBlob(picon) {
  if (picon.editedBlob) return picon.editedBlob;
  if (picon.file) return picon.file;
  return new Blob([await picon.getBytes()], { type: piconMime(picon.ext) });
}

async function matchAll(records, texts) {
  startPiconLibrary(records);
  page.navigate("picons");
  await page.progress(texts.indexing, true);
  indexPiconChannels();
  const count = grouped(records.length);
  for (let i = 0; i < records.length; i++) {
    if (i % STEP === 0) await page.progress(() => texts.matching(grouped(i), count), true);
    matchNextPicon(records[i]);
  }
  finishPiconLibrary();
  page.status(() => texts.done(records.length));
}

export async function loadPicons(files) {
  const images = Array.from(files ?? []).filter((file) => isPiconImageName(file.name));
  if (!images.length) return void page.notify(L("No supported picon images found", "لم يتم العثور على صور شعارات مدعومة"));
  const count = images.length;
  await matchAll(images.map(fileRecord), {
    indexing: L(`Indexing ${picons(count)} without loading all images…`, `جارٍ فهرسة ${grouped(count)} شعار دون تحميل كل الصور…`),
    matching: (at, of) => L(`Matching picons ${at} / ${of}`, `جارٍ مطابقة الشعارات ${at} / ${of}`),
    done: (n) => L(`${picons(n)} indexed · thumbnails load only while visible`, `تمت فهرسة ${grouped(n)} شعار · تُحمّل الصور المصغرة أثناء ظهورها فقط`),
  });
  page.notify(L(`${picons(count)} ready`, `${grouped(count)} شعار جاهز`));
}

// Each entry is read once before it joins the set, its bytes then dropped: one that is damaged, fails
// its checksum or holds no picture is refused beside those the directory refused.
async function readableEntries(archive) {
  const entries = [];
  const count = grouped(archive.entries.length);
  for (const [i, entry] of archive.entries.entries()) {
    if (i % STEP === 0) await page.progress(() => L(`Checking ZIP picons ${grouped(i)} / ${count}`, `جارٍ فحص شعارات ZIP ‏${grouped(i)} / ${count}`), true);
    try {
      await readPiconZipEntry(archive, entry);
      entries.push(entry);
    } catch (error) {
      if (!(error instanceof ZipError)) throw error;
      archive.refused.push(error);
    }
  }
  return entries;
}

// Entries refused one by one are named after the load; an archive refused whole raises, and the set
// loaded before stays.
export async function loadPiconZip(file) {
  page.status(() => L(`Reading ${file.name}…`, `جارٍ قراءة ${file.name}…`), "busy");
  let archive, entries;
  try {
    archive = parsePiconZipEntries(await file.arrayBuffer());
    entries = await readableEntries(archive);
    if (!entries.length && archive.refused.length) throw archive.refused[0];
  } catch (error) {
    page.status(() => L(`${file.name} was not loaded`, `لم يتم تحميل ${file.name}`), "error");
    throw error;
  }
  const { refused } = archive;
  if (!entries.length) {
    page.status(() => L(`${file.name} holds no picons`, `لا يحتوي ${file.name} على شعارات`), "idle");
    return void page.notify(L("No PNG, JPG or WebP picons found in this ZIP", "لم يتم العثور على شعارات PNG أو JPG أو WebP في ملف ZIP هذا"), 6000);
  }
  const loadedAt = Date.now();
  const count = entries.length;
  await matchAll(
    entries.map((entry, i) => entryRecord(archive, entry, i, loadedAt)),
    {
      indexing: L(`Indexing ${picons(count)} from ZIP without extracting all images…`, `جارٍ فهرسة ${grouped(count)} شعار من ZIP دون استخراج كل الصور…`),
      matching: (at, of) => L(`Matching ZIP picons ${at} / ${of}`, `جارٍ مطابقة شعارات ZIP ‏${at} / ${of}`),
      done: (n) => L(`${grouped(n)} ZIP ${plural(n, "picon", "picons")} indexed · images decompress only when visible or exported`, `تمت فهرسة ${grouped(n)} شعار من ZIP · تُفك الصور عند ظهورها أو تصديرها فقط`),
    },
  );
  const loaded = L(`${picons(count)} loaded from ZIP`, `تم تحميل ${grouped(count)} شعار من ZIP`);
  if (!refused.length) return void page.notify(loaded);
  const more = refused.length > 1 ? L(` (and ${grouped(refused.length - 1)} more)`, ` (و${grouped(refused.length - 1)} غيره)`) : "";
  page.notify(`${loaded} · ${piconErrorText(refused[0])}${more}`, 9000);
}

export function clearPicons({ silent = false } = {}) {
  clearPiconLibrary();
  if (!silent) page.notify(L("Picon workspace cleared", "تم مسح مساحة عمل الشعارات"));
}
