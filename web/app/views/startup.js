// The file named on the command line, offered once when the page starts.
import { L } from "../workspace/helpers.js";
import { status } from "./feedback.js";

export function base64ToFile(content, name = "channel-list.bin") {
  const text = atob(content);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return new File([bytes], name);
}

// Opening list files comes with the file flows; until then the page says plainly that it cannot.
export async function openStartupFile(file) {
  status(L(`Open failed: ${file.name} cannot be opened by this version yet.`, `فشل الفتح: لا يمكن لهذا الإصدار فتح ${file.name} بعد.`));
}

// Whatever goes wrong here leaves the empty workspace and only a console note.
export async function loadStartupFile() {
  try {
    const response = await fetch("/api/startup-file", { cache: "no-store" });
    const reply = await response.json();
    if (!response.ok || !reply.ok) throw new Error(reply.error || `status ${response.status}`);
    if (reply.available) await openStartupFile(base64ToFile(reply.content_base64, reply.name));
  } catch (error) {
    console.warn("Startup file could not be opened", error);
  }
}
