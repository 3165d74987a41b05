// JSON requests to the host. An answer that is not JSON (a refused method, a broken connection
// mid-answer) reads as an unsuccessful reply without a message, so callers fall back to their own.
export async function postJson(path, body) {
  const text = JSON.stringify(body);
  // A long body (a list being saved) is made and sent in tasks of their own, so the page draws between.
  const long = text.length > LONG_BODY;
  if (long) await pause();
  const bytes = utf8(text);
  if (long) await pause();
  const response = await fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: bytes,
    cache: "no-store",
  });
  return replyOf(response);
}

const LONG_BODY = 1 << 20;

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

// The browser turns a string body into UTF-8 more slowly than encodeInto does: a 50 MB request
// leaves 0.1–0.2 s sooner as bytes. A UTF-16 unit takes at most three bytes.
function utf8(text) {
  const bytes = new Uint8Array(text.length * 3);
  const { written } = new TextEncoder().encodeInto(text, bytes);
  return bytes.subarray(0, written);
}
