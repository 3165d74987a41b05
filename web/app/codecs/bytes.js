// Bytes in and out of the host's JSON: standard base64 with padding, and named files of bytes.

export function base64ToFile(content, name = "channel-list.bin") {
  const text = atob(String(content ?? ""));
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return new File([bytes], name);
}

// Chunks keep the argument list of fromCharCode within the engine's limits.
const CHUNK = 0x8000;

export function bytesToBase64(bytes) {
  try {
    const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    // Chromium 140 and later encode in one native step: 10 MB in a few milliseconds, where the
    // chunks below take tens.
    if (typeof view.toBase64 === "function") return view.toBase64();
    const parts = [];
    for (let i = 0; i < view.length; i += CHUNK) parts.push(String.fromCharCode.apply(null, view.subarray(i, i + CHUNK)));
    return btoa(parts.join(""));
  } catch {
    throw new Error("Could not encode the channel-list file.");
  }
}

export async function fileToBase64(file) {
  let buffer;
  try {
    buffer = await file.arrayBuffer();
  } catch {
    throw new Error("Could not read the NSVC file.");
  }
  return bytesToBase64(new Uint8Array(buffer));
}
