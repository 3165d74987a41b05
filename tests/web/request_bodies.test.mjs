// What the page sends the host: a JSON body as UTF-8 bytes.
import assert from "node:assert/strict";
import { afterEach, test } from "node:test";
import { postJson } from "../../web/app/commands/host.js";

const realFetch = globalThis.fetch;
afterEach(() => {
  globalThis.fetch = realFetch;
});

test("a request body is the UTF-8 of its JSON, whatever the characters", async () => {
  const texts = ["plain", "quote \" backslash \\ line\nend", "قناة الأخبار", "🎬 ⚽ 🇸🇦", "é".repeat(5000), "€".repeat(5000), "lone \ud800 half"];
  let sent;
  globalThis.fetch = async (path, init) => {
    sent = { path, init };
    return { json: async () => ({ ok: true }) };
  };
  for (const content of texts) {
    assert.deepEqual(await postJson("/api/save-file", { name: "a.xml", content }), { ok: true });
    assert.equal(sent.path, "/api/save-file");
    assert.equal(sent.init.headers["Content-Type"], "application/json");
    // A lone surrogate goes out as U+FFFD, as the browser sends a string body.
    assert.deepEqual(Buffer.from(sent.init.body), Buffer.from(JSON.stringify({ name: "a.xml", content }).toWellFormed()));
  }
});
