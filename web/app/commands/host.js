import { EncodedString, isLong, jsonPieces } from "./json_slices.js";

// JSON requests to the host. An answer that is not JSON (a refused method, a broken connection
// mid-answer) reads as an unsuccessful reply without a message, so callers fall back to their own.
export async function postJson(path, body) {
  const response = await fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: await requestBody(body),
    cache: "no-store",
  });
  return replyOf(response);
}

// A body holding a long text (a list being saved) is escaped and encoded a slice at a time, the page
// drawing between the slices, and goes as a Blob: the browser then streams it to the host off the page's
// thread, where a string or bytes body would be copied on it for a second or more.
async function requestBody(body) {
  if (!Object.values(body).some((value) => isLong(value) || value instanceof EncodedString)) return JSON.stringify(body);
  const encoder = new TextEncoder();
  const parts = [];
  for (const piece of jsonPieces(body)) {
    if (typeof piece !== "string") {
      parts.push(piece);
      continue;
    }
    parts.push(encoder.encode(piece));
    if (piece.length > 1000) await pause();
  }
  return new Blob(parts);
}

// Gives the page a moment to draw and take input between two long steps.
export const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

export async function getJson(path) {
  return replyOf(await fetch(path, { cache: "no-store" }));
}

async function replyOf(response) {
  try {
    const reply = await response.json();
    return reply && typeof reply === "object" ? reply : { ok: false };
  } catch {
    return { ok: false };
  }
}
