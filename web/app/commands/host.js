// JSON requests to the host. An answer that is not JSON (a refused method, a broken connection
// mid-answer) reads as an unsuccessful reply without a message, so callers fall back to their own.
export async function postJson(path, body) {
  const response = await fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
    cache: "no-store",
  });
  try {
    const reply = await response.json();
    return reply && typeof reply === "object" ? reply : { ok: false };
  } catch {
    return { ok: false };
  }
}
