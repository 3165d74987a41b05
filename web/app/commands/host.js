// JSON requests to the host. An answer that is not JSON (a refused method, a broken connection
// mid-answer) reads as an unsuccessful reply without a message, so callers fall back to their own.
export async function postJson(path, body) {
  const response = await fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: utf8(JSON.stringify(body)),
    cache: "no-store",
  });
  return replyOf(response);
}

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
