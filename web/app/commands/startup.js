// The file named on the command line, offered once when the page starts.
import { base64ToFile } from "../codecs/bytes.js";
import { loadUserFile } from "./open.js";

// Whatever goes wrong here leaves the empty workspace and only a console note.
export async function loadStartupFile() {
  try {
    const response = await fetch("/api/startup-file", { cache: "no-store" });
    const reply = await response.json();
    if (!response.ok || !reply.ok) throw new Error(reply.error || `status ${response.status}`);
    if (reply.available) await loadUserFile(base64ToFile(reply.content_base64, reply.name), "auto");
  } catch (error) {
    console.warn("Startup file could not be opened", error);
  }
}
