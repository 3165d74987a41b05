// Another list read beside the open one, to compare with it or order by it: any of the formats, its
// documents made without touching the workspace (the source records its codec read are dropped).
import { L } from "./language.js";
import { parseXml } from "../workspace/xml.js";
import { listSnapshot } from "../workspace/list_snapshot.js";
import { chlProjectDocs } from "../codecs/chl.js";
import { base64ToFile } from "../codecs/bytes.js";
import { openFileDialog } from "./host_api.js";
import { fileNotOpened } from "./platform_texts.js";
import { readNsvcList } from "./nsvc_files.js";
import { page } from "./port.js";
import { adapters } from "../workspace/page_scripts.js";

function textDocs(bytes, name) {
  const decoded = adapters().inspectChannelListBytes(bytes);
  const format = adapters().detectFormat(decoded.text, name);
  if (format.id === "chl-json-stream" && !format.problem) return chlProjectDocs(decoded, format);
  if (format.id !== "velmora-xml") throw new Error(L("This file is not a channel list Orvanta can read.", "هذا الملف ليس قائمة قنوات يمكن لأورفانتا قراءتها."));
  const doc = parseXml(decoded.text, name);
  if (!doc.getElementsByTagName("satellite").length) {
    throw new Error(L("Choose a channel list, not a favourites list.", "اختر قائمة قنوات، لا قائمة مفضلة."));
  }
  return { channelDoc: doc, favDoc: null };
}

// The list of a file as plain data, with its name and format label.
export async function readReferenceList(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!bytes.length) throw new Error("The file is empty.");
  const name = file.name || "";
  await page.progress(() => L(`Reading ${name}…`, `جارٍ قراءة ${name}…`), bytes.length > 1 << 20);
  const docs = adapters().hasSqliteSignature(bytes) ? await readNsvcList(file, name) : textDocs(bytes, name);
  return { name, snapshot: listSnapshot(docs) };
}

// The native open dialog, then the file read as a reference; null when the user cancels.
export async function pickReferenceList() {
  const reply = await openFileDialog("channel");
  if (reply.cancelled) return null;
  if (!reply.ok) throw new Error(reply.error || fileNotOpened());
  return readReferenceList(base64ToFile(reply.content_base64, reply.name));
}
