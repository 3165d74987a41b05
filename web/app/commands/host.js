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
  if (!Object.values(body).some(isLong)) return JSON.stringify(body);
  const encoder = new TextEncoder();
  const parts = [];
  for (const slice of jsonSlices(body)) {
    parts.push(encoder.encode(slice));
    await pause();
  }
  return new Blob(parts);
}

const SLICE = 1 << 22;
const isLong = (value) => typeof value === "string" && value.length > SLICE;

// The JSON text of a flat object in pieces of about SLICE characters or fewer.
function* jsonSlices(body) {
  let pending = "{";
  let separator = "";
  for (const [key, value] of Object.entries(body)) {
    if (value === undefined) continue;
    pending += separator + JSON.stringify(key) + ":";
    separator = ",";
    if (!isLong(value)) {
      pending += JSON.stringify(value);
      continue;
    }
    yield pending + '"';
    for (let start = 0; start < value.length; ) {
      const end = sliceEnd(value, start);
      yield JSON.stringify(value.slice(start, end)).slice(1, -1);
      start = end;
    }
    pending = '"';
  }
  yield pending + "}";
}

// A slice never ends between the two halves of a surrogate pair, which would be escaped one by one.
function sliceEnd(text, start) {
  const end = Math.min(text.length, start + SLICE);
  const code = text.charCodeAt(end);
  return code >= 0xdc00 && code <= 0xdfff ? end + 1 : end;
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
