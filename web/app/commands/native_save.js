// Saving through the host's native save dialog.
import { bytesToBase64 } from "../codecs/bytes.js";
import { saveFile } from "./host_api.js";
import { fileNotSaved } from "./platform_texts.js";

// The user closed the dialog: the command ends without a message. NSVC saves raise the same kind.
export function cancelError() {
  const error = new Error("Save cancelled");
  error.name = "AbortError";
  return error;
}

export function isCancel(error) {
  return error?.name === "AbortError";
}

async function nativeSave(request) {
  const reply = await saveFile(request);
  if (reply.cancelled) throw cancelError();
  if (!reply.ok) throw new Error(reply.error || fileNotSaved());
  return reply;
}

// The host writes `content` as UTF-8, exactly as given: a string, or one already encoded.
export function nativeSaveText(name, content, { backup = false } = {}) {
  return nativeSave({ name, content, backup });
}

export function nativeSaveBytes(name, bytes, { backup = false } = {}) {
  return nativeSave({ name, content_base64: bytesToBase64(bytes), backup });
}
