// What the page sends the host: a JSON body as UTF-8, a long one made in slices and sent as a Blob.
import assert from "node:assert/strict";
import { afterEach, test } from "node:test";
import { postJson } from "../../web/app/commands/host.js";

const realFetch = globalThis.fetch;
afterEach(() => {
  globalThis.fetch = realFetch;
});

async function sentBytes(body) {
  const { init } = body;
  assert.equal(init.headers["Content-Type"], "application/json");
  return Buffer.from(init.body instanceof Blob ? await init.body.arrayBuffer() : init.body);
}

test("a request body is the UTF-8 of its JSON, whatever the characters and however long", async () => {
  const slice = 1 << 22;
  const texts = [
    "plain",
    "quote \" backslash \\ line\nend",
    "قناة الأخبار",
    "🎬 ⚽ 🇸🇦",
    "lone \ud800 half",
    // Long texts: slices end inside none of them, escaped or not.
    "a".repeat(slice - 1) + "🎬" + "b".repeat(10),
    "\"".repeat(slice + 3) + "\n\\",
    "é".repeat(slice) + "\udc00" + "€".repeat(slice + 1),
    "x".repeat(2 * slice),
  ];
  let sent;
  globalThis.fetch = async (path, init) => {
    sent = { path, init };
    return { json: async () => ({ ok: true }) };
  };
  for (const content of texts) {
    const body = { name: "a.xml", content, backup: true };
    assert.deepEqual(await postJson("/api/save-file", body), { ok: true });
    assert.equal(sent.path, "/api/save-file");
    const bytes = await sentBytes(sent);
    assert.ok(bytes.equals(Buffer.from(JSON.stringify(body))), `a ${content.length}-character text`);
    assert.deepEqual(JSON.parse(bytes.toString("utf8")), body);
  }
});
