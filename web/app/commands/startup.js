// The file named on the command line, offered once when the page starts.
import { base64ToFile } from "../codecs/bytes.js";
import { loadUserFile } from "./open.js";
import { startupFile } from "./host_api.js";

// Whatever goes wrong here leaves the empty workspace and only a console note.
export async function loadStartupFile() {
  try {
    const reply = await startupFile();
    if (!reply.ok) throw new Error(reply.error || "the program gave no usable answer");
    if (reply.available) await loadUserFile(base64ToFile(reply.content_base64, reply.name), "auto");
  } catch (error) {
    console.warn("Startup file could not be opened", error);
  }
}
