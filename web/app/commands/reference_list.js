// Another list read beside the open one, to compare with it or order by it: any of the formats, its
// documents made without touching the workspace.
import { L } from "./language.js";
import { parseXml } from "../workspace/xml.js";
import { convertAside } from "../workspace/raw_store.js";
import { listSnapshot } from "../workspace/list_snapshot.js";
import { chlProjectDocs } from "../codecs/chl.js";
import { internalDocsFromNsvcSnapshot } from "../codecs/nsvc.js";
import { base64ToFile, fileToBase64 } from "../codecs/bytes.js";
import { openFileDialog, openNsvc } from "./host_api.js";
import { page } from "./port.js";
import { adapters } from "../workspace/page_scripts.js";

async function nsvcDocs(file, name) {
  const answer = await openNsvc(name, await fileToBase64(file));
  if (answer.ok !== true) throw new Error(answer.error || "Could not open the NSVC channel list.");
  return convertAside(() => internalDocsFromNsvcSnapshot(answer.snapshot, name, answer.token));
}

function textDocs(bytes, name) {
  const decoded = adapters().inspectChannelListBytes(bytes);
  const format = adapters().detectFormat(decoded.text, name);
  if (format.id === "chl-json-stream" && !format.problem) return convertAside(() => chlProjectDocs(decoded, format));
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
  const docs = adapters().hasSqliteSignature(bytes) ? await nsvcDocs(file, name) : textDocs(bytes, name);
  return { name, snapshot: listSnapshot(docs) };
}

// The native open dialog, then the file read as a reference; null when the user cancels.
export async function pickReferenceList() {
  const reply = await openFileDialog("channel");
  if (reply.cancelled) return null;
  if (!reply.ok) throw new Error(reply.error || "The selected file could not be opened.");
  return readReferenceList(base64ToFile(reply.content_base64, reply.name));
}
