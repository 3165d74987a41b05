// The Windows program's service under Wine: orvanta.exe -no-window serves the page's API to a client
// on Linux, with a start-up file named on its command line in Arabic and accented letters, NSVC files
// read through the SQLite stand-in in the prefix's system folder, and the refusals of the update and
// feed routes, none of which reaches the network.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { startService, windowsPath } from "./service.mjs";
import { writeNsvcList } from "./nsvc_list.mjs";

const lists = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/lists");
const dir = mkdtempSync(path.join(tmpdir(), "orv-win-"));
const startupFile = path.join(dir, "Listes été", "قائمة القنوات.chl");
let service;

before(async () => {
  mkdirSync(path.dirname(startupFile));
  copyFileSync(path.join(lists, "receiver.chl"), startupFile);
  service = await startService([windowsPath(startupFile)]);
});

after(() => {
  service?.stop();
  rmSync(dir, { recursive: true, force: true });
});

test("health names the program, its port and Windows", async () => {
  const { status, answer } = await service.call("/api/health");
  assert.equal(status, 200);
  assert.equal(answer.ok, true);
  assert.equal(answer.port, Number(new URL(service.base).port));
  assert.equal(answer.platform, "windows");
  assert.match(answer.name, /^Orvanta V\d/);
});

test("the start-up file named with a Windows path in Arabic and accented letters is offered whole", async () => {
  const { answer } = await service.call("/api/startup-file");
  assert.equal(answer.available, true);
  assert.equal(answer.name, "قائمة القنوات.chl");
  assert.deepEqual(Buffer.from(answer.content_base64, "base64"), readFileSync(startupFile));
});

test("an NSVC list opens through winsqlite3.dll with its rows", async () => {
  const file = path.join(dir, "list.nsvc");
  writeNsvcList(file);
  const { status, answer } = await service.call("/api/nsvc/open", { name: "list.nsvc", content_base64: readFileSync(file).toString("base64") });
  assert.equal(status, 200, JSON.stringify(answer));
  assert.deepEqual(answer.counts, { favorites: 1, satellites: 1, services: 2, transponders: 1 });
  assert.deepEqual(answer.snapshot.services.map((s) => s.name.display), ["Das Erste", "ZDF"]);
  assert.match(answer.token, /^[0-9a-f]{36}$/);
});

// Only SQLite can tell that the sample lacks the NSVC tables; a file that is no database never reaches it.
test("NSVC files are read through winsqlite3.dll, and refused in the same words as on Linux", async () => {
  const cases = [
    ["receiver.nsvc", readFileSync(path.join(lists, "receiver.nsvc")), /not a supported NSVC channel list; missing _favName/],
    ["x.nsvc", Buffer.from("not a database"), /^the NSVC file is invalid or too large$/],
  ];
  for (const [name, bytes, error] of cases) {
    const { answer } = await service.call("/api/nsvc/open", { name, content_base64: bytes.toString("base64") });
    assert.equal(answer.ok, false, name);
    assert.match(answer.error, error, name);
  }
});

test("the update and feed routes refuse what they refuse on Linux, before any connection", async () => {
  const refusedFeed = "use an approved public HTTPS provider URL";
  const feedRequest = (size) => {
    const head = '{"url":"http://feed.example/';
    return head + "a".repeat(size - head.length - 2) + '"}';
  };
  const cases = [
    ["/api/update/check", undefined, "POST", 405, "method not allowed\n"],
    ["/api/update/open", undefined, "GET", 405, "method not allowed\n"],
    ["/api/fetch-data-source", undefined, "GET", 405, "method not allowed\n"],
    ["/api/fetch-openpli", undefined, "PUT", 405, "method not allowed\n"],
    ...["https://elsewhere.example/", "https://user:pw@www.velmora.example/", "https://www.velmora.example:8443/"].map((url) => [
      "/api/update/open", { url }, "POST", 400, { ok: false, error: "update URL is not approved" },
    ]),
    ["/api/update/open", { url: "https://velmora.example/" + "a".repeat(4096) }, "POST", 413, { ok: false, error: "invalid update URL" }],
    ...["http://feed.example/x", "ftp://feed.example/x", "", "https://localhost/x", "https://127.0.0.1/x", "https://[::1]/x",
      "https://10.0.0.1/x", "https://[::ffff:192.168.1.1]/x"].map((url) => [
      "/api/fetch-data-source", { url, satellite: "19.2E" }, "POST", 400, { ok: false, error: refusedFeed },
    ]),
    ["/api/fetch-data-source", feedRequest(32768), "POST", 400, { ok: false, error: refusedFeed }],
    ["/api/fetch-data-source", feedRequest(32769), "POST", 413, { ok: false, error: "invalid live-source request" }],
  ];
  for (const [route, body, method, status, expected] of cases) {
    const answer = await service.call(route, body, method);
    assert.deepEqual(answer, { status, answer: expected }, `${method} ${route} ${JSON.stringify(body)?.slice(0, 60)}`);
  }
});
